// Output files under hostile use: only regular files are written, each made as the umask says,
// a hard-linked one replaced under its name alone, long names work, and no output is ever the
// same file as an input or another output.
// Then terminal-safe text.
#include "common/output_file.h"
#include "common/read_file.h"
#include "common/temp_dir.h"
#include "common/terminal_text.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A file system without unnamed files (O_TMPFILE refused, as overlayfs did before Linux 6.6),
// while refuseUnnamed is set: this program's own open() stands before the C library's.
namespace {
bool refuseUnnamed = false;
} // namespace

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (refuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real =
        reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

namespace {

// While one lives, the folder takes no unnamed file.
struct NoUnnamedFiles {
    explicit NoUnnamedFiles(bool on = true) { refuseUnnamed = on; }
    ~NoUnnamedFiles() { refuseUnnamed = false; }
    NoUnnamedFiles(const NoUnnamedFiles&) = delete;
    NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;
};

// Runs OutputFile against real files in a fresh TempDir for each test. A write goes through the
// constructor, write and commit, and the result is then checked by reading the bytes back and by
// stat on the names in the folder. Refusals arrive as std::runtime_error, and the tests look for a
// fragment of its text. checkDistinctFiles is given paths only and decides before an output is
// opened; escapeForTerminal works on strings and touches no file.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readRegularFile(path, "file");
    return std::string(bytes.begin(), bytes.end());
}

// The refusal may come from the constructor, write or commit, since all three sit in one try
// block. An exception of another type is not caught here and fails the calling test. FAIL returns
// from this helper only, so the caller goes on to its next path.
void expectRefused(const std::string& path, const std::string& reason) {
    try {
        OutputFile out(path);
        out.write("x", 1);
        out.commit();
        FAIL() << "wrote " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
}

TEST(OutputFile, RefusesEverythingButARegularFileAndLeavesItAlone) {
    TempDir dir;
    writeText(dir.file("target"), "kept");
    // The link's text is relative to its own folder, so it leads to the file written above. A
    // write that followed the link would change "kept", which is read again at the end.
    ASSERT_EQ(symlink("target", dir.file("link").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket");
    // The path is cut to the size of sun_path and always ends in a NUL. The folder's path must be
    // short enough to fit, or bind would make the socket under a different name from the one
    // tested.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    expectRefused(dir.file("link"), "symbolic link");
    expectRefused(dir.file("fifo"), "FIFO");
    expectRefused(dir.file("socket"), "socket");
    expectRefused("/dev/null", "device");
    expectRefused(dir.path(), "directory");
    // Closing the descriptor does not remove the name that bind made, so "socket" is still
    // expected in the listing below.
    close(sock);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(dir.file("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(readText(dir.file("target")), "kept");
    std::vector<std::string> left = dir.entries();
    // A folder lists its entries in no fixed order, so they are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fifo", "link", "socket", "target"}))
        << "no temporary left behind";
}

// Made 0666 less the umask each time it is written: an earlier run under another umask leaves
// nothing of its mode behind. A file with a second name is replaced under this name; the other
// keeps the old bytes, whole, none of them cut.
TEST(OutputFile, TakesTheUmasksModeEveryTimeAndReplacesAHardLinkedName) {
    TempDir dir;
    const mode_t before = umask(077);
    {
        OutputFile out(dir.file("rom.nds"));
        out.write("first", 5);
        out.commit();
    }
    struct stat st;
    ASSERT_EQ(stat(dir.file("rom.nds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    umask(022);
    {
        OutputFile out(dir.file("rom.nds"));
        out.write("second", 6);
        out.commit();
    }
    ASSERT_EQ(stat(dir.file("rom.nds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "the mode of the run before was kept";
    // With no umask, 0666 itself; with unnamed files refused (a named temporary) too.
    umask(0);
    for (bool unnamed : {true, false}) {
        NoUnnamedFiles refused(!unnamed);
        OutputFile out(dir.file("rom.nds"));
        out.write("third", 5);
        out.commit();
        ASSERT_EQ(stat(dir.file("rom.nds").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u) << (unnamed ? "unnamed" : "named temporary");
    }
    umask(077);
    {
        NoUnnamedFiles refused;
        OutputFile out(dir.file("rom.nds"));
        out.write("fourth", 6);
        out.commit();
    }
    ASSERT_EQ(stat(dir.file("rom.nds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a named temporary under umask 077";
    umask(022);
    EXPECT_EQ(umask(before), 022u) << "the umask was changed";

    writeText(dir.file("linked"), std::string(70000, 'o'));
    ASSERT_EQ(link(dir.file("linked").c_str(), dir.file("other name").c_str()), 0);
    OutputFile out(dir.file("linked"));
    out.write("short", 5);
    out.commit();
    EXPECT_EQ(readText(dir.file("linked")), "short");
    EXPECT_EQ(readText(dir.file("other name")), std::string(70000, 'o'));
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"linked", "other name", "rom.nds"}));
}

// Where the folder takes no unnamed file, the bytes wait for the commit and a named temporary
// beside the output takes them: a new file, a file replaced and a file with a second name hold
// the new bytes (the second name its old ones), an output given up before its commit leaves
// nothing, and no temporary is left behind.
TEST(OutputFile, WritesWholeWhereTheFileSystemHasNoUnnamedFiles) {
    TempDir dir;
    writeText(dir.file("old"), "old bytes, more of them");
    writeText(dir.file("linked"), "old bytes, more of them");
    ASSERT_EQ(link(dir.file("linked").c_str(), dir.file("other name").c_str()), 0);
    {
        const NoUnnamedFiles named;
        for (const char* name : {"new", "old", "linked"}) {
            OutputFile out(dir.file(name));
            out.write("new ", 4);
            out.write("bytes", 5);
            out.commit();
        }
        OutputFile abandoned(dir.file("never"));
        abandoned.write("lost", 4);
    }
    for (const char* name : {"new", "old", "linked"})
        EXPECT_EQ(readText(dir.file(name)), "new bytes") << name;
    EXPECT_EQ(readText(dir.file("other name")), "old bytes, more of them");
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"linked", "new", "old", "other name"}));
}

// New, replaced (through a temporary name beside it), and where the file system has no unnamed
// files (through a named temporary): the temporaries' names must fit the folder too.
TEST(OutputFile, TakesTheLongestNameAFolderTakes) {
    TempDir dir;
    for (const bool unnamed : {true, false}) {
        const NoUnnamedFiles named(!unnamed);
        for (size_t length : {size_t(NAME_MAX - 8), size_t(NAME_MAX - 7), size_t(NAME_MAX)}) {
            const std::string path = dir.file(std::string(length, unnamed ? 'n' : 'm'));
            for (const std::string text : {"new", "replaced"}) {
                OutputFile out(path);
                out.write(text.data(), text.size());
                out.commit();
                EXPECT_EQ(readText(path), text) << length << (unnamed ? "" : ", named temporary");
            }
        }
    }
    EXPECT_EQ(dir.entries().size(), 6u) << "no temporary left behind";
}

TEST(OutputFile, IsNeverTheSameFileAsAnInputOrAnotherOutput) {
    TempDir dir;
    writeText(dir.file("rom.nds"), "rom");
    ASSERT_EQ(link(dir.file("rom.nds").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink("rom.nds", dir.file("soft").c_str()), 0);
    const std::string rom = dir.file("rom.nds");
    struct Case {
        std::vector<NamedPath> inputs, outputs;
        const char* message;
    };
    // The first four cases reach one existing file by the same path, a hard link, a symbolic link
    // and a "/./" detour. In the last two, "new" does not exist yet, so there is no inode to
    // compare and the match has to come from the path, even when it is spelled with "//".
    for (const Case& c : std::vector<Case>{
             {{{"the ROM", rom}}, {{"--screenshot", rom}}, "the ROM and --screenshot"},
             {{{"the ROM", rom}}, {{"--dump", dir.file("hard")}}, "the ROM and --dump"},
             {{{"--arm7", dir.file("soft")}}, {{"-o", rom}}, "--arm7 and -o"},
             {{{"--arm7", dir.path() + "/./rom.nds"}}, {{"-o", rom}}, "--arm7 and -o"},
             {{},
              {{"--dump", dir.file("new")}, {"--screenshot", dir.file("new")}},
              "--dump and --screenshot are the same file"},
             {{},
              {{"--dump", dir.file("new")}, {"--screenshot", dir.path() + "//new"}},
              "--dump and --screenshot"}}) {
        try {
            checkDistinctFiles(c.inputs, c.outputs);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // An empty path stands for an option that was not given, so the two empty ones here do not
    // count as the same file.
    EXPECT_NO_THROW(checkDistinctFiles({{"the ROM", rom}, {"--logo", ""}},
                                       {{"--dump", dir.file("a")}, {"--screenshot", ""}}));
    EXPECT_EQ(readText(rom), "rom");
}

TEST(TerminalText, EscapesWhatATerminalWouldActOnAndCutsTheLong) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c :
         std::vector<Case>{{"plain text", "plain text"},
                           {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"},
                           {"\x1b[2Jcleared", "\\x1B[2Jcleared"},
                           {"bell\a and\nnewline\x7f", "bell\\x07 and\\x0Anewline\\x7F"},
                           {"c1 \xc2\x9b"
                            "31m",
                            "c1 \\u009B31m"},
                           {"cut \xe6\x97", "cut \\xE6\\x97"},
                           {"gnp.\xe2\x80\xae"
                            "evil",
                            "gnp.\\u202Eevil"},
                           {"line\xe2\x80\xa8"
                            "paragraph\xe2\x80\xa9",
                            "line\\u2028paragraph\\u2029"},
                           {"isolate \xe2\x81\xa6"
                            "x\xe2\x81\xa9",
                            "isolate \\u2066x\\u2069"},
                           {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
                           {"overlong \xc0\xaf", "overlong \\xC0\\xAF"}})
        EXPECT_EQ(escapeForTerminal(c.in), c.out) << c.in;
    // The limit of 5 keeps five characters and reports the rest: 10000 - 5 = 9995.
    EXPECT_EQ(escapeForTerminal(std::string(10000, 'a'), 5), "aaaaa... (9995 more bytes)");
}

} // namespace
