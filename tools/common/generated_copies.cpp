/*
 * Builds the text of each entry in memory and compares it byte for byte with the file of that name
 * in DIR. Both modes share this loop: one replaces what differs through OutputFile, the other only
 * reports it and counts it for the exit status.
 */
#include "common/generated_copies.h"
#include "common/output_file.h"
#include "common/read_file.h"
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

std::string generatedBy(const char* mark, const char* tool, const char* source, const char* from) {
    return std::string(mark) + " Made by " + tool + " (" + source + ") from\n" + mark + " " + from +
           "; never edit it: `make facts` writes it again.\n";
}

namespace {

// The copy now in path, or nothing where it cannot be read, and then why.
std::optional<std::string> current(const std::string& path, std::string& why) {
    try {
        const std::vector<uint8_t> now = readRegularFile(path, "generated copy");
        return std::string(now.begin(), now.end());
    } catch (const FileError& e) {
        // Only FileError means no copy; anything else reaches the catch in generatedCopiesMain and
        // ends the run with 1.
        why = e.what();
        return std::nullopt;
    }
}

} // namespace

int generatedCopiesMain(const char* tool, const char* from, std::span<const GeneratedCopy> copies,
                        int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "--write") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: %s --write|--check DIR\n", tool);
        return 2;
    }
    const bool write = std::strcmp(argv[1], "--write") == 0;
    const std::string dir = argv[2];
    int stale = 0;
    try {
        for (const GeneratedCopy& c : copies) {
            const std::string path = dir + "/" + c.file, text = c.text();
            std::string why;
            // An empty optional equals no string, so a missing file differs even from an empty
            // text.
            const bool same = current(path, why) == text;
            if (write) {
                // A copy that cannot be read is simply one to write.
                if (!same) {
                    // Skipped for equal bytes, so an unchanged copy keeps its modification time.
                    // DIR must already exist, or the constructor throws.
                    OutputFile out(path);
                    out.write(text.data(), text.size());
                    out.commit();
                }
                std::printf("%s: %s\n", path.c_str(), same ? "unchanged" : "written");
                continue;
            }
            if (!same) {
                // Empty when the file was read and merely differs.
                if (!why.empty())
                    std::fprintf(stderr, "%s\n", why.c_str());
                std::fprintf(stderr,
                             "%s no longer agrees with %s: run `make facts` and commit it\n",
                             path.c_str(), from);
                // Counted rather than returned at once, so one run names every stale copy.
                ++stale;
            }
        }
    } catch (const std::exception& e) {
        // Copies committed before the failure stay written.
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    return stale ? 1 : 0;
}
