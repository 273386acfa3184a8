#include "headless.h"
#include "open_machine.h"
#include "output_file.h"
#include "screenshot.h"
#include <memory>
#include <optional>
#include <vector>

namespace {

std::optional<OutputFile> openOutput(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    try {
        return std::optional<OutputFile>(std::in_place, path);
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }
}

} // namespace

int runHeadless(const ViewOptions& options, const char* argv0) {
    // Outputs are opened first, so that a bad path stops us before the run, and appear only
    // complete.
    std::optional<OutputFile> dump = openOutput(options.dump);
    std::optional<OutputFile> shot = openOutput(options.screenshot);
    std::unique_ptr<Machine> machine = openMachine(options, argv0);
    for (int64_t frame = 0; frame < options.frames; ++frame)
        machine->runFrame(options.keys.keysAt(uint64_t(frame)));
    const Screens& screens = machine->screens();
    if (dump) {
        std::vector<unsigned char> bytes(sizeof(Screens));
        for (size_t i = 0; i < screens.size(); ++i) {
            bytes[2 * i] = uint8_t(screens[i]);
            bytes[2 * i + 1] = uint8_t(screens[i] >> 8);
        }
        dump->write(bytes.data(), bytes.size());
        dump->commit();
    }
    if (shot) {
        writePng(*shot, screens, options.scale ? options.scale : kScreenshotScale);
        shot->commit();
        std::printf("%s\n", options.screenshot.c_str());
    }
    return 0;
}
