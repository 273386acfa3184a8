// vexlo-view as a user runs it: headless runs on the simulated console, and every malformed
// argument refused with one clear line, exit status 2 and no file left behind.
#include "common/process.h"
#include "common/read_file.h"
#include "common/temp_dir.h"
#include "machine/machine.h"
#include "nds/video.h"
#include "support/pictures.h"
#include "support/test_names.h"
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// Runs the viewer's binary as a child process and judges it from outside, by its exit status, what
// it prints and the files it leaves. Dumps come back through readDumpFile, and their lower screens
// are compared with one of two reference pictures, aliased or antialiased. The rows of
// machineKinds() drive the tests that cover several machines, and a machine's lag is added to the
// frame count so that one script has one expected picture. Runs that end by themselves go through
// runProcess; the interrupt test spawns its child itself, since it has to watch and signal it
// midway. Scratch files go into a TempDir of the test's own, so leftovers can be listed.
extern char** environ;

namespace {

const std::string kView = VEXLO_VIEW;

// A decoded dump beside the file's true size. The size is kept because screens stays all zero when
// the file has the wrong length. Callers that use lower() on a temporary must finish with the
// pointer within the same full expression.
struct Dump {
    Screens screens{};
    size_t bytes = 0;
    const uint16_t* upper() const { return upperScreen(screens); }
    const uint16_t* lower() const { return lowerScreen(screens); }
};

Dump readDumpFile(const std::string& path) {
    const std::vector<uint8_t> bytes = readRegularFile(path, "dump");
    Dump d;
    d.bytes = bytes.size();
    // readDump is given a pointer and no length, so the size has to be checked before it is
    // called.
    if (bytes.size() == sizeof(Screens))
        d.screens = readDump(bytes.data());
    return d;
}

// One scripted run and the picture it must end on. In keys, "R@3" presses R at frame 3, "L+R@0-9"
// holds both from frame 0 to 9, and a comma separates presses. Both keys and frames are text
// because they go into the argument list as they are.
struct RunCase {
    const char* keys;
    const char* frames;
    bool antialiased;
};

class HeadlessRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(HeadlessRuns, DumpBothScreensAfterTheLastFrame) {
    TempDir dir;
    // The spaces check that the path travels as one argument and is used whole.
    const std::string out = dir.file("screens with space.bin");
    const ProcessResult r = runProcess({kView, "--sim", "--headless", "--frames", GetParam().frames,
                                        "--keys", GetParam().keys, "--dump", out});
    // An assertion that stops the test: after a failed run there may be no dump to read.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Dump d = readDumpFile(out);
    // Checked before any pixel, because a dump of another size leaves screens zeroed and would
    // show up as a misleading picture difference.
    ASSERT_EQ(d.bytes, sizeof(Screens));
    EXPECT_TRUE(
        std::all_of(d.upper(), d.upper() + SCREEN_PIXELS, [](uint16_t p) { return p == kWhite; }));
    const expected::Screen& want = GetParam().antialiased
                                       ? expected::screenOf(expected::Picture::antialiased)
                                       : expected::screenOf(expected::Picture::aliased);
    // An empty description means equal pictures; comparing text instead of a bool makes a failure
    // print what differs.
    EXPECT_EQ(expected::describeDifference(d.lower(), want.data(), SCREEN_PIXELS), "");
}

// Frames count from 0, so "R@3" shows in a run of 5 (frames 0 to 4) but not in one of 3 (frames 0
// to 2). The expected pictures follow from a new press of L or R switching between the two: R@1
// then L@2 ends where it began, while L+R held for ten frames counts as a single switch. A, B and
// UP change nothing, and a run of 0 frames still has to write a dump.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HeadlessRuns,
    ::testing::Values(RunCase{"", "0", false}, RunCase{"R@3", "5", true},
                      RunCase{"R@3", "3", false}, RunCase{"R@1,L@2", "4", false},
                      RunCase{"L+R@0-9", "10", true}, RunCase{"A+B+UP@0-50", "60", false}),
    [](const auto& info) {
        // The frame count is part of the name because two cases share the script "R@3", and gtest
        // needs distinct names. testName is there because '@', '+' and ',' are not allowed in
        // them.
        return expected::testName(info.param.keys) + "_for_" + info.param.frames + "_frames";
    });

// The demo's ROM as another packer lays one out (the header's 0x200 bytes, then the ARM9, the ARM7
// and the icon/title block each at the next 0x200 boundary, a 0x200-byte header): every machine
// that boots a ROM boots it, to the same pictures.
std::vector<uint8_t> inAnotherLayout(const std::vector<uint8_t>& ours) {
    // Reads a little-endian word byte by byte, so neither the host's byte order nor the alignment
    // of the offset matters.
    auto get32 = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    // Starts from our own header, so the fields not rewritten below, such as the binaries' sizes,
    // carry over unchanged.
    std::vector<uint8_t> out(ours.begin(), ours.begin() + 0x200);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // Zero-pads out to the next multiple of 0x200, copies the block there and returns the offset
    // it landed at: a length of 0x200 stays, 0x201 becomes 0x400. The range from, from + bytes
    // must lie inside ours, as nothing here checks it.
    auto append = [&](uint32_t from, uint32_t bytes) {
        out.resize((out.size() + 0x1FF) & ~size_t(0x1FF), 0);
        const uint32_t at = uint32_t(out.size());
        out.insert(out.end(), ours.begin() + from, ours.begin() + from + bytes);
        return at;
    };
    // Offsets and sizes are read from ours, not from out, so rewriting one field cannot disturb a
    // later read. Only the offset changes; the size at 0x02C stays true because the block is
    // copied whole.
    put32(0x020, append(get32(ours, 0x020), get32(ours, 0x02C)));
    put32(0x030, append(get32(ours, 0x030), get32(ours, 0x03C)));
    // The icon/title block's length is given here as a constant, unlike the two binaries', whose
    // lengths come from the header.
    put32(0x068, append(get32(ours, 0x068), 0x840));
    out.resize((out.size() + 0x1FF) & ~size_t(0x1FF), 0);
    // Written after the last padding, so the size recorded in the header equals the length of the
    // whole image.
    put32(0x080, uint32_t(out.size()));
    put32(0x084, 0x200);
    // This has to come after the last put32, since the sum covers the fields just rewritten; a
    // later change to them would leave it stale.
    uint16_t crc = 0xFFFF; // the header's CRC-16, over 0x000-0x15D
    for (size_t i = 0; i < 0x15E; ++i) {
        crc ^= out[i];
        // The bit-reflected form of the CRC, low bit first: 0x0002 shifts to 0x0001, and 0x0001
        // shifts to 0 and becomes 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    // Stored low byte first at 0x15E, just past the bytes it covers, so it is not part of its own
    // input.
    out[0x15E] = uint8_t(crc);
    out[0x15F] = uint8_t(crc >> 8);
    return out;
}

// What the scripts and CMake files read of the table: a machine a line, in the table's order.
TEST(MachineList, IsTheTableARowAMachine) {
    const ProcessResult r = runProcess({kView, "--list-machines"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    // Walks the table and the output together, so a missing line, an additional one or a changed
    // order fails.
    for (const MachineKind& kind : machineKinds()) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "no line for " << kind.name;
        std::istringstream words(line);
        std::string name, emulator, word;
        words >> name >> emulator;
        EXPECT_EQ(name, kind.name);
        EXPECT_EQ(emulator, kind.emulator);
        bool bootsRom = false, touch = false, lid = false;
        // The first two words are fixed by position; the flags after them may come in any order,
        // and an absent word leaves its flag false. A word not known here is passed over without a
        // failure.
        while (words >> word) {
            bootsRom |= word == "boots-rom";
            touch |= word == "touch";
            lid |= word == "lid-interrupt";
        }
        EXPECT_EQ(bootsRom, kind.bootsRom) << line;
        EXPECT_EQ(touch, kind.touch) << line;
        EXPECT_EQ(lid, kind.lidInterrupt) << line;
    }
    // With the table used up, one more successful read means the viewer printed a line that has no
    // row.
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << "a line past the table: " << extra;
}

TEST(AnyonesRom, BootsOnEveryMachineThatBootsARom) {
    TempDir dir;
    const std::vector<uint8_t> theirs = inAnotherLayout(readRegularFile(VEXLO_ROM_PATH, "ROM"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the first viewer opens the file.
    std::ofstream(dir.file("theirs.nds"), std::ios::binary)
        .write(reinterpret_cast<const char*>(theirs.data()), std::streamsize(theirs.size()));
    for (const MachineKind& kind : machineKinds()) {
        if (!kind.bootsRom)
            continue;
        // Only the frame count grows with the lag; the script keeps its frame numbers. With a lag
        // of 1 this runs 4 frames and still presses R at frame 1.
        const ProcessResult r = runProcess({kView, dir.file("theirs.nds"), "--machine", kind.name,
                                            "--headless", "--frames", std::to_string(3 + kind.lag),
                                            "--keys", "R@1", "--dump", dir.file("d")});
        ASSERT_EQ(r.exitCode, 0) << kind.name << ": " << r.err;
        const expected::Screen& want = expected::screenOf(expected::Picture::antialiased);
        EXPECT_EQ(expected::describeDifference(readDumpFile(dir.file("d")).lower(), want.data(),
                                               SCREEN_PIXELS),
                  "")
            << kind.name;
    }
}

// The same script on every machine gives the same pictures, each machine's lag allowed for:
// --machine runs lag frames more.
struct MachineRun {
    // Like RunCase, but frames is a number, because the machine's lag is added before it becomes
    // an argument.
    const char* keys;
    int frames;
    bool antialiased;
};

class MachinesAgree : public ::testing::TestWithParam<MachineKind> {};

TEST_P(MachinesAgree, OnThePictureOfTheLastFrame) {
    const MachineKind& kind = GetParam();
    TempDir dir;
    // The runs come in pairs around a press. R@2 is seen after 3 frames but not after 2. With
    // L@1,R@3 the picture is switched by L after 3 frames and switched back by R after 5, so a
    // machine whose lag is wrong by a frame lands on the wrong picture in at least one run.
    for (MachineRun run :
         {MachineRun{"", 1, false}, MachineRun{"R@2", 3, true}, MachineRun{"R@2", 2, false},
          MachineRun{"L@1,R@3", 5, false}, MachineRun{"L@1,R@3", 3, true}}) {
        const std::string out = dir.file("dump");
        const ProcessResult r =
            runProcess({kView, "--machine", kind.name, "--headless", "--frames",
                        std::to_string(run.frames + kind.lag), "--keys", run.keys, "--dump", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const expected::Screen& want = expected::screenOf(
            run.antialiased ? expected::Picture::antialiased : expected::Picture::aliased);
        EXPECT_EQ(
            expected::describeDifference(readDumpFile(out).lower(), want.data(), SCREEN_PIXELS), "")
            << kind.name << " " << run.keys << " after " << run.frames << " frames";
    }
}

// A new row in the machine table gets its own test here without further work; identifier turns its
// name into one gtest accepts.
INSTANTIATE_TEST_SUITE_P(Machines, MachinesAgree, ::testing::ValuesIn(machineKinds()),
                         [](const auto& info) { return expected::identifier(info.param.name); });

// A plain TEST may share the name of the parametrised fixture above: gtest registers that one as
// Scripts/HeadlessRuns, so the two suites stay apart.
TEST(HeadlessRuns, RunOneHundredAndTwentyFramesByDefault) {
    TempDir dir;
    // A press at frame 119 shows, one at 120 does not, and the viewer says why.
    ProcessResult r =
        runProcess({kView, "--sim", "--headless", "--keys", "R@119", "--dump", dir.file("a")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frame 119 is the last of the 120, so the whole script is reachable and no note may appear.
    EXPECT_EQ(r.err, "");
    const expected::Screen& aa = expected::screenOf(expected::Picture::antialiased);
    EXPECT_TRUE(std::equal(aa.begin(), aa.end(), readDumpFile(dir.file("a")).lower()));
    r = runProcess(
        {kView, "--sim", "--headless", "--keys", "L@3,R@120-130", "--dump", dir.file("b")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "vexlo-view: note: the key script presses keys from frame 120, but only "
                     "frames 0 to 119 run (--frames 120)\n");
    // L@3 alone gives the antialiased picture. Had R at frame 120 run as well, it would have
    // switched back, so this also shows that the late press had no effect.
    EXPECT_TRUE(std::equal(aa.begin(), aa.end(), readDumpFile(dir.file("b")).lower()));
}

// A refused command line: args without the program's name, and a piece of text the error must
// contain. message is a std::string because one case builds it from machineNames(); name becomes
// the test's name, so it holds letters and digits only.
struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

class BadViewArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadViewArguments, AreRefusedWithStatus2AndNoOutput) {
    TempDir dir;
    std::vector<std::string> argv = {kView};
    for (std::string a : GetParam().args) {
        // The cases are built before the temporary folder exists, so they write DIR for it.
        // "DIR/d" becomes a file inside the folder, and "DIR" alone the folder itself.
        if (a.rfind("DIR", 0) == 0)
            a = dir.path() + a.substr(3);
        argv.push_back(a);
    }
    const ProcessResult r = runProcess(argv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    std::vector<std::string> left = dir.entries();
    left.erase(std::remove(left.begin(), left.end(), "sub"), left.end());
    // front() would be undefined on an empty list, but gtest evaluates the streamed message only
    // when the expectation fails, and then there is an entry.
    EXPECT_TRUE(left.empty()) << "left " << left.front();
}

const std::vector<std::string> kSim = {"--sim", "--headless"};

// Puts the simulated, headless options first and the case's own after them, so that a case can end
// in an option with no value, as FramesMissing does.
std::vector<std::string> sim(std::vector<std::string> more) {
    std::vector<std::string> a = kSim;
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Most cases name DIR/d as the dump, so output written in spite of the refusal would be found in
// the folder. FramesHuge has twenty nines, more than 64 bits can hold, and so tests overflow and
// not merely a large number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadViewArguments,
    ::testing::Values(
        BadArguments{"UnknownKey", sim({"--keys", "Q@1", "--dump", "DIR/d"}), "unknown key 'Q'"},
        BadArguments{"BackwardsRange", sim({"--keys", "R@9-2", "--dump", "DIR/d"}), "backwards"},
        BadArguments{"FramesNotANumber", sim({"--frames", "ten", "--dump", "DIR/d"}), "--frames"},
        BadArguments{"FramesNegative", sim({"--frames", "-1", "--dump", "DIR/d"}), "--frames"},
        BadArguments{"FramesHuge", sim({"--frames", "99999999999999999999", "--dump", "DIR/d"}),
                     "--frames"},
        BadArguments{"FramesMissing", sim({"--dump", "DIR/d", "--frames"}), "--frames"},
        BadArguments{"ScaleZero", sim({"--scale", "0", "--dump", "DIR/d"}), "--scale"},
        BadArguments{"UnknownOption", sim({"--bogus", "--dump", "DIR/d"}), "--bogus"},
        BadArguments{"DumpIntoMissingFolder", sim({"--dump", "DIR/none/d"}), "cannot write"},
        BadArguments{"DumpOntoAFolder", sim({"--dump", "DIR"}), "is a directory"},
        BadArguments{"EmptyDumpPath", sim({"--dump", ""}), "--dump: empty path"},
        BadArguments{"EmptyRomPath", {"", "--headless", "--dump", "DIR/d"}, "ROM: empty path"},
        BadArguments{"NoFrameOfAnEmulator",
                     {"--machine", "melonds", "--headless", "--frames", "0", "--keys", "A@0",
                      "--dump", "DIR/d"},
                     "--frames 0 runs no frame of --machine melonds"},
        BadArguments{"ATouchOnTheSim", sim({"--keys", "TOUCH=1:1@0", "--dump", "DIR/d"}),
                     "--machine sim takes no touch"},
        BadArguments{"SimWithARom", sim({"x.nds", "--dump", "DIR/d"}), "takes no ROM"},
        BadArguments{"UnknownMachine",
                     {"--machine", "gba", "--headless", "--dump", "DIR/d"},
                     "unknown machine 'gba' (machines: " + machineNames() + ")"},
        BadArguments{"EmptyMachine",
                     {"--machine", "", "--headless", "--dump", "DIR/d"},
                     "unknown machine ''"},
        BadArguments{"SimBesideAnotherMachine", sim({"--machine", "melonds", "--dump", "DIR/d"}),
                     "disagree"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failing run with its exact status. The cases expect 1 where a ROM, a core or a display cannot
// be used, and 2 where an output path is refused. environment holds NAME=value entries for that
// run.
struct ViewFailure {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int status;
    const char* message;
};

class ViewFailures : public ::testing::TestWithParam<ViewFailure> {};

// What a user can meet: each stops with a message and a non-zero status, and crashes nothing.
TEST_P(ViewFailures, StopWithAMessage) {
    TempDir dir;
    const std::string junk = dir.file("junk.nds"), empty = dir.file("empty.nds");
    std::ofstream(junk) << "this is not a ROM";
    // The braces matter: with parentheses this would declare a stream called empty instead of
    // creating the file of zero bytes.
    std::ofstream{empty};
    std::vector<std::string> argv = {kView};
    // JUNK and EMPTY must match the whole argument, whereas DIR is a prefix and keeps what follows
    // it.
    for (std::string a : GetParam().args) {
        if (a == "JUNK")
            a = junk;
        else if (a == "EMPTY")
            a = empty;
        else if (a.rfind("DIR", 0) == 0)
            a = dir.path() + a.substr(3);
        argv.push_back(a);
    }
    const ProcessResult r = runProcess(argv, GetParam().environment);
    EXPECT_EQ(r.exitCode, GetParam().status) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The display cases leave out --headless, so the viewer has to open a window. ScreenshotOntoTheRom
// expects status 2 although JUNK is no ROM, which fixes an order: clashing paths are refused
// before the ROM's content is judged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFailures,
    ::testing::Values(
        ViewFailure{"NoRomBuilt", {"DIR/vexlo.nds", "--headless"}, {}, 1, "cannot read ROM"},
        ViewFailure{"RomIsAFolder", {"DIR", "--headless"}, {}, 1, "not a regular file"},
        ViewFailure{"NotARom", {"JUNK", "--headless"}, {}, 1, "not a ROM"},
        ViewFailure{"EmptyRom", {"EMPTY", "--headless"}, {}, 1, "not a ROM"},
        ViewFailure{"CoreMissing",
                    {VEXLO_ROM_PATH, "--machine", "desmume", "--headless"},
                    {"VEXLO_DESMUME_CORE=/nonexistent/desmume_libretro.so"},
                    1,
                    "is missing"},
        ViewFailure{"NoDisplay", {"--sim"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, 1, "no display"},
        // A display that has gone (a remote login closed): said, not run unseen for ever.
        ViewFailure{"DeadDisplay",
                    {"--sim"},
                    {"DISPLAY=:93517", "WAYLAND_DISPLAY="},
                    1,
                    "cannot open the display ':93517' (DISPLAY)"},
        ViewFailure{"ScreenshotOntoTheRom",
                    {"JUNK", "--headless", "--screenshot", "JUNK"},
                    {},
                    2,
                    "the ROM and --screenshot are the same file"},
        ViewFailure{"DumpOntoADevice",
                    {"--sim", "--headless", "--dump", "/dev/null"},
                    {},
                    2,
                    "cannot write /dev/null: it is a device"},
        ViewFailure{"ScreenshotIntoMissingFolder",
                    {"--sim", "--headless", "--screenshot", "DIR/no/shot.png"},
                    {},
                    2,
                    "cannot write"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hostile bytes in what a user types come back escaped and cut short, on one line.
TEST(ViewFailures, EchoNoEscapeSequenceAndNoHugeArgument) {
    // One script with a raw escape byte, one of more than 10,000 characters; the limit of 400
    // below covers the entire message.
    for (const std::string& keys : {std::string("\x1b[2J@1"), std::string(10000, 'Q') + "@1"}) {
        const ProcessResult r = runProcess({kView, "--sim", "--headless", "--keys", keys});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The build's hint is for the ROM the build makes, not for a ROM a user named.
    const ProcessResult r = runProcess({kView, "/nonexistent/mine.nds", "--headless"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot read ROM /nonexistent/mine.nds"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("make build"), std::string::npos) << r.err;
}

// Ctrl-C or SIGTERM in the middle of a long run, on every machine: the viewer dies of the signal
// as a shell expects, says so in one line, and leaves no temporary file, no half-written output,
// no emulator's folder and no child behind.
class Interrupts : public ::testing::TestWithParam<MachineKind> {};

TEST_P(Interrupts, LeaveNothingBehind) {
    const MachineKind& kind = GetParam();
    for (int signal : {SIGINT, SIGTERM}) {
        TempDir dir;
        // The child gets a TMPDIR of its own inside the test's folder, so a temporary file left
        // behind cannot be confused with those of other programs. The folder has to exist before
        // the child starts.
        const std::string tmp = dir.file("tmp");
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        // Far more frames than can run within the wait below, so the signal arrives during the run
        // and both outputs are still pending.
        std::vector<std::string> args = {
            kView,       "--machine", kind.name,           "--headless",   "--frames",
            "100000000", "--dump",    dir.file("out.bin"), "--screenshot", dir.file("out.png")};
        // Our TMPDIR replaces the inherited one: the old entry is skipped, since with two of the
        // same name it would be unclear which one the child reads.
        std::vector<std::string> env = {"TMPDIR=" + tmp};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        // Builds the null-terminated pointer array that posix_spawn expects. The pointers lead
        // into v's strings, so v must stay alive and unchanged until the spawn returns.
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (std::string& s : v)
                p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard error goes to a file so that the test can read it while the child is still
        // running.
        posix_spawn_file_actions_addopen(&actions, 2, dir.file("err").c_str(), O_WRONLY | O_CREAT,
                                         0600);
        pid_t pid;
        // posix_spawn returns the error number itself, so 0 is the success value and errno is not
        // consulted.
        ASSERT_EQ(posix_spawn(&pid, kView.c_str(), &actions, nullptr, pointers(args).data(),
                              pointers(env).data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        // Signalled once it is running its frames, which it says every 5 s (a bound of two
        // minutes, for a loaded machine, and for a viewer that never says it).
        constexpr const char* kProgress = " frames after ";
        const auto said = [&] {
            const std::vector<uint8_t> err = readRegularFile(dir.file("err"), "stderr");
            return std::string(err.begin(), err.end());
        };
        // 1200 waits of 100 ms make the two minutes; the loop ends early once a progress line
        // appears.
        for (int tenths = 0; tenths < 1200 && said().find(kProgress) == std::string::npos; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Sent even when the wait ran out, so a silent child is still stopped and reaped before
        // the test fails on the missing progress.
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // WTERMSIG has a meaning only when WIFSIGNALED holds. A viewer that caught the signal and
        // then exited with a status of its own, such as 130, would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << kind.name << ": status " << status;
        // Read again after waitpid, when the child has ended and can add nothing more.
        const std::string err = said();
        ASSERT_NE(err.find(kProgress), std::string::npos) << kind.name << ": no progress: " << err;
        // sigabbrev_np gives the name without its prefix, "INT" for SIGINT, hence the "SIG" in
        // front.
        const std::string last =
            std::string("vexlo-view: interrupted by SIG") + sigabbrev_np(signal) + "\n";
        // Guards the subtraction below: the sizes are unsigned, so a shorter text would wrap round
        // to a huge offset.
        ASSERT_GE(err.size(), last.size());
        EXPECT_EQ(err.substr(err.size() - last.size()), last) << err;
        // What precedes the final line may hold progress lines and nothing else.
        std::istringstream lines(err.substr(0, err.size() - last.size()));
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(line.find(kProgress), std::string::npos) << "said besides: " << line;
        std::vector<std::string> left = dir.entries();
        // Sorted because the listing's order is not to be relied on. Neither out.bin nor out.png
        // may be among the names, whole or partial.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"err", "tmp"})) << kind.name;
        EXPECT_TRUE(std::filesystem::is_empty(tmp)) << kind.name << ": something left in TMPDIR";
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, Interrupts, ::testing::ValuesIn(machineKinds()),
                         [](const auto& info) { return expected::identifier(info.param.name); });

// A ROM cut short at each header field, or inside either binary, is refused before the core
// sees it, with a message and status 1.
TEST(ViewFailures, RefuseAROMTruncatedAnywhere) {
    const std::vector<uint8_t> rom = readRegularFile(VEXLO_ROM_PATH, "ROM");
    // Makes sure the fixed lengths below, up to 0x8400, really do shorten the file.
    ASSERT_GT(rom.size(), 0x9000u);
    TempDir dir;
    const std::string cut = dir.file("cut rom.nds");
    // A length equal to a field's offset ends the file just before that field: 0x080 keeps bytes 0
    // to 0x7F. 0x15F splits the header's checksum in two, and the last length drops a single byte
    // from the end.
    for (size_t length :
         {size_t(0), size_t(0x00C), size_t(0x014), size_t(0x020), size_t(0x02C), size_t(0x030),
          size_t(0x03C), size_t(0x080), size_t(0x084), size_t(0x15C), size_t(0x15E), size_t(0x15F),
          size_t(0x4000), size_t(0x8000), size_t(0x8400), rom.size() - 1}) {
        // trunc replaces the previous cut, and the temporary stream closes the file before the
        // viewer reads it.
        std::ofstream(cut, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(rom.data()), std::streamsize(length));
        const ProcessResult r = runProcess({kView, cut, "--headless", "--frames", "1"});
        EXPECT_EQ(r.exitCode, 1) << "cut at " << length;
        // A short piece of text, because the message may differ with the place of the cut; the
        // length is streamed to tell the cases apart.
        EXPECT_NE(r.err.find("not a"), std::string::npos) << "cut at " << length << ": " << r.err;
    }
}

} // namespace
