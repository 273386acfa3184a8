// What a console's menu and a loader read of a ROM: the header fields well-formed homebrew
// carries, checked on the demo's own ROM as a table of rules; the icon/title block; the titles a
// user gives; and the logo, which only a user can supply.
#include "common/output_file.h"
#include "common/png_file.h"
#include "common/process.h"
#include "common/read_file.h"
#include "common/temp_dir.h"
#include "pack/banner.h"
#include "pack/crc16.h"
#include "pack/rom.h"
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <zlib.h>

namespace {

// The paths of the packer and of the ROM under test come in as macros, so the tests run the real
// program as a separate process.
const std::string kPack = VEXLO_PACK;
const std::string kRom = VEXLO_ROM_PATH;

typedef std::vector<uint8_t> Bytes;

// Replaces a file that is already there. The stream is a temporary, destroyed at the end of the
// statement, so the bytes are flushed and the file closed before a packer process started next
// opens it.
void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One header check. The offset is handed to holds as well as printed on failure, so the place
// reported is the place tested.
struct FieldRule {
    const char* name;
    size_t offset;
    std::function<bool(const Bytes& rom, size_t at)> holds;
};

// Compares a little-endian 32-bit field.
bool is32(const Bytes& rom, size_t at, uint32_t v) {
    return rom::read32(rom, at) == v;
}

// The predicates index the ROM without checking its length; the test that runs them first makes
// sure that the header is there. The header CRC covers the bytes before its own offset, 0x15E, so
// it takes in the logo and the logo's CRC at 0x15C.
const std::vector<FieldRule> kRules = {
    {"GameCodeMarksHomebrew", 0x00C, [](const Bytes& r, size_t at) { return r[at] == '#'; }},
    {"CapacityIsTheSmallestThatHoldsTheFile", 0x014,
     [](const Bytes& r, size_t at) {
         // The byte is a shift: 128 KB doubled that many times. A 300 KB file needs 2, for 512 KB:
         // that holds it, and half of it, 256 KB, would not. Shift 0 has no smaller chip to
         // compare with.
         const uint64_t chip = uint64_t(128 * 1024) << r[at];
         return chip >= r.size() && (r[at] == 0 || chip / 2 < r.size());
     }},
    {"Arm9AtOrAbove0x8000Aligned", 0x020,
     [](const Bytes& r, size_t at) {
         return rom::read32(r, at) >= 0x8000 && rom::read32(r, at) % 0x1000 == 0;
     }},
    {"Arm7AtOrAbove0x8000Aligned", 0x030,
     [](const Bytes& r, size_t at) {
         return rom::read32(r, at) >= 0x8000 && rom::read32(r, at) % 0x1000 == 0;
     }},
    {"Arm7LoadedWhereDsiLoadersWantIt", 0x038,
     [](const Bytes& r, size_t at) {
         return rom::read32(r, at) >= ARM7_LOAD_BASE &&
                rom::read32(r, at) < ARM7_LOAD_BASE + ARM7_LOAD_SIZE;
     }},
    {"CardControlNormal", 0x060, [](const Bytes& r, size_t at) { return is32(r, at, 0x00586000); }},
    {"CardControlKey1", 0x064, [](const Bytes& r, size_t at) { return is32(r, at, 0x001808F8); }},
    {"IconTitleBlockAligned", 0x068,
     [](const Bytes& r, size_t at) {
         // The block must start on a 512-byte boundary after the header region, and its 0x840
         // bytes must end within the file.
         const uint32_t block = rom::read32(r, at);
         return block >= 0x8000 && block % 0x200 == 0 && block + 0x840 <= r.size();
     }},
    {"SecureAreaCrcOfNothing", 0x06C,
     [](const Bytes& r, size_t at) {
         // A Modbus CRC over no bytes is its start value, 0xFFFF. The rule also ties this to the
         // field at 0x020 being exactly 0x8000, which is stricter than the alignment rule above.
         return rom::read16(r, at) == 0xFFFF && rom::read32(r, 0x020) == 0x8000;
     }},
    {"SecureAreaDelay", 0x06E,
     [](const Bytes& r, size_t at) { return rom::read16(r, at) == 0x051E; }},
    {"TotalUsedIsTheFile", 0x080,
     [](const Bytes& r, size_t at) { return is32(r, at, uint32_t(r.size())); }},
    {"HeaderSize", 0x084, [](const Bytes& r, size_t at) { return is32(r, at, 0x4000); }},
    {"LogoLeftZero", 0x0C0,
     [](const Bytes& r, size_t at) {
         // The logo's 156 bytes run from 0x0C0 up to 0x15C, where its CRC begins. The CRC rule
         // that follows still expects 0xCF56, although these bytes are zero.
         return std::all_of(r.begin() + long(at), r.begin() + long(at) + 156,
                            [](uint8_t b) { return b == 0; });
     }},
    {"LogoCrc", 0x15C, [](const Bytes& r, size_t at) { return rom::read16(r, at) == 0xCF56; }},
    {"HeaderCrc", 0x15E,
     [](const Bytes& r, size_t at) { return rom::read16(r, at) == crc16Modbus(r.data(), at); }},
};

// Without this GoogleTest would print the raw bytes of a struct that holds a std::function, which
// say nothing about the rule.
void PrintTo(const FieldRule& rule, std::ostream* os) {
    *os << rule.name;
}

class DemoRomHeader : public ::testing::TestWithParam<FieldRule> {};

TEST_P(DemoRomHeader, HoldsTheField) {
    const Bytes rom = readRegularFile(kRom, "ROM");
    // An assertion and not an expectation: a shorter file must stop the test here, before a rule
    // reads past its end.
    ASSERT_GT(rom.size(), 0x4000u);
    EXPECT_TRUE(GetParam().holds(rom, GetParam().offset)) << "at " << GetParam().offset;
}

INSTANTIATE_TEST_SUITE_P(Fields, DemoRomHeader, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DemoRomMenu, ShowsTheSegmentInGreysOnBlackAndTheTitleInEveryLanguage) {
    const Bytes rom = readRegularFile(kRom, "ROM");
    const uint32_t block = rom::read32(rom, rom::kBannerOffset);
    // Comes first so that a malformed block is reported as such, before its icon and titles are
    // decoded below.
    ASSERT_NO_THROW(banner::validate(rom, block));
    const banner::Icon icon = banner::iconOf(rom, block);
    std::set<uint16_t> greys;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Colours are 15-bit, five bits a channel, and 1057 is 1 + 32 + 1024: a grey of level
            // v has v in each channel and equals v * 1057. White, 31 * 1057, is 0x7FFF. A
            // remainder means that the channels differ.
            const uint16_t c = icon.palette[icon.pixels[size_t(y * 32 + x)]];
            ASSERT_EQ(c % 1057, 0) << "not a grey at " << x << "," << y;
            if (c)
                greys.insert(c);
        }
    // Black is left out of the set, so this asks for at least eight levels of grey above it, which
    // a line drawn in one flat colour would not give.
    EXPECT_GE(greys.size(), 8u);
    // The corners lie off the segment; its ends lie near two of them.
    auto at = [&](int x, int y) { return icon.palette[icon.pixels[size_t(y * 32 + x)]]; };
    EXPECT_EQ(at(31, 0), 0);
    EXPECT_EQ(at(0, 31), 0);
    // The OR of two neighbouring pixels is nonzero if either is lit, so the exact row in which the
    // segment starts is left open.
    EXPECT_NE(at(1, 1) | at(1, 2), 0);
    EXPECT_NE(at(30, 24) | at(30, 25), 0);
    for (int language = 0; language < 6; ++language)
        EXPECT_EQ(banner::titleOf(rom, block, language),
                  u"vexlo\nPlain and anti-aliased line\nL or R switches");
}

TEST(BannerTitle, TakesUtf8AndGivesUtf16) {
    // A semicolon in the argument becomes a line break. The UTF-8 lengths differ, two bytes for
    // the accented letter and three for each of the Japanese characters, but each comes out as a
    // single UTF-16 unit.
    EXPECT_EQ(banner::titleFromUtf8("Caf\xc3\xa9;\xe6\x97\xa5\xe6\x9c\xac;x"), u"Café\n日本\nx");
    EXPECT_EQ(banner::titleFromUtf8("one line"), u"one line");
    // 127 units is the longest title taken; one more is refused in the cases further down.
    EXPECT_EQ(banner::titleFromUtf8(std::string(127, 'a')).size(), 127u);
    // The characters next to those refused, and the last of each UTF-8 length, both ways.
    const std::string edges = " ~\xc2\xa0\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf";
    // Space and ~ lie beside the ASCII controls, U+00A0 follows the last C1 control, U+07FF and
    // U+0800 are where two bytes turn to three, U+D7FF and U+E000 enclose the surrogates, and
    // U+FFFF is the last character that fits one unit.
    const std::u16string title = u" ~\u00A0\u07FF\u0800\uD7FF\uE000\uFFFF";
    EXPECT_EQ(banner::titleFromUtf8(edges), title);
    EXPECT_EQ(banner::utf8Of(title), edges);
}

// The icon as a console reads it: 8x8 tiles left to right, then down; in each byte the left
// pixel in the low nibble.
TEST(BannerIcon, LaysPixelsOutInTilesLowNibbleLeft) {
    banner::Icon icon;
    // Sets a pixel in plain row order; turning that into tiles is the work of banner::build, which
    // the test checks from outside.
    const auto set = [&](int x, int y, uint8_t index) {
        icon.pixels[size_t(y * banner::kIconSide + x)] = index;
    };
    set(0, 0, 1);
    set(1, 0, 2);
    set(0, 1, 3);
    set(8, 0, 4);
    set(0, 8, 5);
    set(31, 31, 6);
    const Bytes block = banner::build(icon, u"t");
    const auto at = [&](size_t offset) { return int(block[banner::kBitmap + offset]); };
    // At four bits a pixel, a tile row of 8 pixels takes 4 bytes and a tile 32. The icon is 4
    // tiles across, so the next row of tiles begins at 4 * 32 = 128, and its 16 tiles take 512
    // bytes, the last at 511. Pixels 1 and 2 share byte 0 as 0x21.
    EXPECT_EQ(at(0), 0x21) << "(0, 0) low, (1, 0) high";
    EXPECT_EQ(at(4), 0x03) << "a tile's second row 4 bytes on";
    EXPECT_EQ(at(32), 0x04) << "the next tile across 32 bytes on";
    EXPECT_EQ(at(4 * 32), 0x05) << "the tile below after a row of four";
    EXPECT_EQ(at(16 * 32 - 1), 0x60) << "(31, 31) the last byte's high nibble";
}

// The message is a fragment looked for in the packer's error output, not the whole line.
struct BadTitle {
    const char* name;
    std::string text;
    const char* message;
};

void PrintTo(const BadTitle& title, std::ostream* os) {
    *os << title.name;
}

class BadBannerTitles : public ::testing::TestWithParam<BadTitle> {};

// Refused by the packer with its reason, exit status 1 and no ROM written.
TEST_P(BadBannerTitles, AreRefusedAndWriteNothing) {
    TempDir dir;
    // Filler programs, which the packer accepts in the other tests here, so the title is the one
    // thing left for it to refuse.
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    const ProcessResult r =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("out.nds"), "--banner-title", GetParam().text});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // The two entries are the input programs; a ROM or a leftover temporary file would make a
    // third.
    EXPECT_EQ(dir.entries().size(), 2u) << "a ROM was written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBannerTitles,
    ::testing::Values(
        BadTitle{"FourLines", "a;b;c;d", "more than three lines"},
        BadTitle{"OneLineOf128", std::string(128, 'x'), "line 1 does not fit"},
        BadTitle{"TooLongInTheSecondLine", "short;" + std::string(130, 'x'), "line 2 does not fit"},
        BadTitle{"TooLongInTheThirdLine",
                 std::string(60, 'x') + ";" + std::string(60, 'y') + ";" + std::string(10, 'z'),
                 "line 3 does not fit"},
        BadTitle{"NotUtf8", "caf\xe9", "line 1 is not UTF-8"},
        BadTitle{"Overlong", "a;\xc0\xaf", "line 2 is not UTF-8"},
        BadTitle{"CutSequence", "\xe6\x97", "not UTF-8"},
        BadTitle{"Surrogate", "\xed\xa0\x80", "not UTF-8"},
        BadTitle{"BeyondTheBmp", "a;b;\xf0\x9f\x98\x80", "line 3 holds a character beyond"},
        BadTitle{"ControlCharacter", "a\tb", "control character"},
        BadTitle{"UnitSeparator", "a\x1f", "control character"},
        BadTitle{"Delete", "a\x7f", "control character"},
        BadTitle{"LastC1Control", "a\xc2\x9f", "control character"},
        BadTitle{"LastSurrogate", "\xed\xbf\xbf", "not UTF-8"},
        BadTitle{"FirstBeyondTheBmp", "\xf0\x90\x80\x80", "beyond U+FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackInfo, PrintsTheTitlesAndWritesTheIcon) {
    TempDir dir;
    const ProcessResult r = runProcess({kPack, "--info", kRom, "--icon-png", dir.file("icon.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line :
         {"English:        vexlo / Plain and anti-aliased line / L or R switches",
          "Japanese:", "Spanish:", "card control:   0x00586000 normal", "logo:           none"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in:\n" << r.out;
    // In a PNG the width stands at bytes 16-19 and the height at 20-23. The ROM reader is
    // little-endian, so the big-endian bytes 00 00 00 20 come out as 0x20000000; the height is not
    // looked at.
    const Bytes png = readRegularFile(dir.file("icon.png"), "icon");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(rom::read32(Bytes(png.begin() + 16, png.begin() + 24), 0), 0x20000000u)
        << "32 pixels wide (big-endian in the PNG header)";

    // The packer's own executable serves as a readable file that is no ROM. Unusable content gives
    // status 1, while the contradictory options below give 2, as a usage error.
    const ProcessResult junk = runProcess({kPack, "--info", kPack});
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("not a"), std::string::npos) << junk.err;
    const ProcessResult mixed = runProcess({kPack, "--info", kRom, "-o", dir.file("x.nds")});
    EXPECT_EQ(mixed.exitCode, 2);
}

// A ROM's texts are anyone's bytes: --info shows them with every control character escaped and a
// lone surrogate as the replacement character, never as bytes a terminal would act on.
TEST(PackInfo, EscapesWhatTheRomSays) {
    Bytes rom = readRegularFile(kRom, "ROM");
    const std::string title = "A\x1b[2JB\x07";
    std::copy(title.begin(), title.end(), rom.begin() + rom::kTitle);
    // Computed after the title is changed, because the CRC covers it, and stored low byte first.
    const uint16_t crc = crc16Modbus(rom.data(), rom::kHeaderCrc);
    rom[rom::kHeaderCrc] = uint8_t(crc);
    rom[rom::kHeaderCrc + 1] = uint8_t(crc >> 8);
    const uint32_t block = rom::read32(rom, rom::kBannerOffset);
    // The English title: ESC, a lone high surrogate, then a pair for U+1F600.
    const size_t english = block + banner::kTitles + banner::kTitleBytes;
    // Units are stored low byte first, two bytes apart. The zero in unit 7 ends the title there,
    // so the rest of the demo's own text does not follow it in the output.
    for (auto [i, c] : std::vector<std::pair<size_t, uint16_t>>{{0, 0x1B},
                                                                {1, '['},
                                                                {2, 'H'},
                                                                {3, 0xD800},
                                                                {4, 'x'},
                                                                {5, 0xD83D},
                                                                {6, 0xDE00},
                                                                {7, 0}})
        rom[english + 2 * i] = uint8_t(c), rom[english + 2 * i + 1] = uint8_t(c >> 8);
    // The block has a CRC of its own, which can be worked out only once the new title is in place.
    const uint16_t bannerCrc =
        crc16Modbus(rom.data() + block + banner::kCrcStart, banner::kCrcEnd - banner::kCrcStart);
    rom[block + banner::kCrc] = uint8_t(bannerCrc);
    rom[block + banner::kCrc + 1] = uint8_t(bannerCrc >> 8);
    TempDir dir;
    writeFile(dir.file("odd.nds"), rom);
    const ProcessResult r = runProcess({kPack, "--info", dir.file("odd.nds")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The doubled backslashes stand for the visible text \x1B and \x07 in the output, not for the
    // control characters themselves.
    EXPECT_NE(r.out.find("title:          A\\x1B[2JB\\x07\n"), std::string::npos) << r.out;
    // The lone 0xD800 comes out as ef bf bd, the UTF-8 of U+FFFD. The pair 0xD83D, 0xDE00 joins to
    // 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which is f0 9f 98 80.
    EXPECT_NE(r.out.find("English:        \\x1B[H\xef\xbf\xbdx\xf0\x9f\x98\x80\n"),
              std::string::npos)
        << r.out;
    // Searches the whole output, so a raw escape character in a line that the test does not name
    // is caught as well.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

// Success only when the work was done: an output that cannot be written, or that is an input,
// fails and leaves the input whole.
TEST(PackInfo, FailsWhereNothingCouldBeWritten) {
    TempDir dir;
    const Bytes original = readRegularFile(kRom, "ROM");
    writeFile(dir.file("v.nds"), original);
    // Input and output are one path. The clash must be found before the output is opened for
    // writing, or the ROM would be lost; the comparison with the original bytes checks that.
    ProcessResult r =
        runProcess({kPack, "--info", dir.file("v.nds"), "--icon-png", dir.file("v.nds")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--info and --icon-png are the same file"), std::string::npos) << r.err;
    EXPECT_EQ(readRegularFile(dir.file("v.nds"), "ROM"), original);
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    // The same clash between an input program and the ROM to be written, with the option names in
    // the message changed to match.
    r = runProcess(
        {kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("v.nds"), "-o", dir.file("v.nds")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--arm7 and --output are the same file"), std::string::npos) << r.err;
    EXPECT_EQ(readRegularFile(dir.file("v.nds"), "ROM"), original);
    // On Linux, writes to /dev/full fail for want of space. With sh -c the arguments after the
    // script become $0 and $1, which avoids quoting the paths, and exec replaces the shell so that
    // the exit status is the packer's own.
    r = runProcess({"/bin/sh", "-c", "exec \"$0\" --info \"$1\" >/dev/full", kPack, kRom});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write standard output: No space left on device"),
              std::string::npos)
        << r.err;
    // Here standard output is closed before the packer starts, so the cause differs from a full
    // device and just the common part of the message is checked.
    r = runProcess({"/bin/sh", "-c", "exec \"$0\" --info \"$1\" >&-", kPack, kRom});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos) << r.err;
}

// A picture of the given RGBA pixels (32x32 unless told) written as a PNG.
void writePicture(const std::string& path, const Bytes& rgba, int side = 32) {
    // The pixels are handed over a row at a time, row y starting at byte y * side * 4, so rgba
    // must hold side * side * 4 bytes. The commit comes after the last row has been written.
    OutputFile out(path);
    writeRgbaPng(out, side, side, [&](int y, uint8_t* row) {
        std::copy_n(&rgba[size_t(y * side * 4)], size_t(side * 4), row);
    });
    out.commit();
}

// 32x32 RGBA pixels from a colour function of (x, y).
Bytes picture(const std::function<std::array<uint8_t, 4>(int, int)>& colour) {
    // Appends pixels left to right, then down, the order in which writePicture slices them into
    // rows; the result is 32 * 32 * 4 = 4096 bytes.
    Bytes rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const auto c = colour(x, y);
            rgba.insert(rgba.end(), c.begin(), c.end());
        }
    return rgba;
}

// --icon packs anyone's picture; --info --icon-png gives back exactly what was packed.
TEST(PackIcon, RoundTripsAPictureOfFifteenColoursAndTransparency) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // Fifteen console colours in bands, and a transparent corner.
    const Bytes given = picture([](int x, int y) -> std::array<uint8_t, 4> {
        // Transparent pixels are given as four zeros because the test compares bytes exactly, and
        // that is how they have to come back.
        if (x < 4 && y < 4)
            return {0, 0, 0, 0};
        // Each band has levels within a channel's 0 to 31: at band 14, r is 28, g is 17 and b is
        // 98 % 32 = 2. With fifteen bands the opaque slots are used up exactly, leaving index 0
        // for transparency.
        const unsigned band = unsigned(x + y) % 15, r = band * 2, g = 31 - band,
                       b = (band * 7) % 32;
        // Widening a 5-bit level gives an 8-bit value that the console can show exactly, so
        // packing rounds nothing and the round trip can be compared byte for byte.
        return {widenChannel(r), widenChannel(g), widenChannel(b), 255};
    });
    writePicture(dir.file("mine.png"), given);
    ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                                  dir.file("mine.nds"), "--icon", dir.file("mine.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A picture that fits must not draw a remark about dropped colours or partial transparency.
    EXPECT_EQ(r.err, "");
    r = runProcess({kPack, "--info", dir.file("mine.nds"), "--icon-png", dir.file("back.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbaImage back = readPng(dir.file("back.png"), "icon");
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.pixels, given);

    // Any 8-bit colours come back as the console's nearest, each channel within half a step.
    const Bytes odd = picture([](int x, int y) -> std::array<uint8_t, 4> {
        // Four colours, one a quarter, chosen off the console's levels. Neighbouring levels lie 8
        // or 9 apart in 8 bits, so the nearest is at most 4 away.
        return {uint8_t(x < 16 ? 100 : 201), uint8_t(y < 16 ? 3 : 130), 77, 255};
    });
    writePicture(dir.file("odd.png"), odd);
    r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("odd.nds"), "--icon", dir.file("odd.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runProcess({kPack, "--info", dir.file("odd.nds"), "--icon-png", dir.file("odd back.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbaImage oddBack = readPng(dir.file("odd back.png"), "icon");
    for (size_t i = 0; i < odd.size(); ++i)
        ASSERT_LE(std::abs(int(oddBack.pixels[i]) - int(odd[i])), 4) << "byte " << i;
}

// A PNG made by hand, chunk by chunk, so that its depth, colour type and colour chunks are
// exactly the ones a case asks for: RGB rows of 8 or 16 bits a sample, with extra chunks before
// the image data.
struct Chunk {
    // Must be four letters: putChunk writes it as it stands, with no padding.
    std::string type;
    Bytes data;
};
// Appends a number high byte first, as PNG stores them: 100000 becomes 00 01 86 A0.
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}
// The length counts the data alone while the CRC covers type and data, so these two are joined in
// body first.
void putChunk(Bytes& out, const Chunk& c) {
    put32(out, uint32_t(c.data.size()));
    Bytes body(c.type.begin(), c.type.end());
    body.insert(body.end(), c.data.begin(), c.data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}
// Builds signature, IHDR, the extra chunks, IDAT and IEND in that order. sample gives one
// channel's value; at 8 bits its low byte alone is stored, at 16 both bytes, high first. A depth
// other than these two would not match the rows written here.
Bytes handMadePng(int depth, const std::function<uint16_t(int x, int y, int channel)>& sample,
                  const std::vector<Chunk>& extra, int side = 32) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, uint32_t(side));
    put32(header, uint32_t(side));
    // After the depth come colour type 2, which is RGB without alpha, and zeros for compression,
    // filter method and no interlacing.
    header.insert(header.end(), {uint8_t(depth), 2, 0, 0, 0});
    putChunk(png, {"IHDR", header});
    // Colour chunks such as gAMA and sRGB have to stand before the image data to count.
    for (const Chunk& c : extra)
        putChunk(png, c);
    Bytes rows;
    for (int y = 0; y < side; ++y) {
        // Each row starts with its filter byte; 0 means that the samples are stored unfiltered.
        rows.push_back(0);
        for (int x = 0; x < side; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const uint16_t v = sample(x, y, ch);
                if (depth == 16)
                    rows.push_back(uint8_t(v >> 8));
                rows.push_back(uint8_t(v));
            }
    }
    // The buffer gets the largest size that compress may need; the call then puts the true size in
    // packed, and the buffer is cut to it.
    uLongf packed = compressBound(uLong(rows.size()));
    Bytes data(packed);
    compress(data.data(), &packed, rows.data(), uLong(rows.size()));
    data.resize(packed);
    putChunk(png, {"IDAT", data});
    putChunk(png, {"IEND", {}});
    return png;
}

TEST(PackIcon, KeepsTheStoredColoursWhateverTheDepthAndColourChunks) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // Console colours in bands, each channel stored as its 8-bit value (or 16-bit: v * 257).
    auto level = [](int x, int y, int channel) {
        // Levels are the multiples of 4 from 0 to 28. All three channels follow from (x + 3y) % 8,
        // so the picture has eight colours, fits the palette and loses nothing to reduction.
        return widenChannel(unsigned(x + 3 * y + 11 * channel) % 8 * 4);
    };
    Bytes gammaOne, gammaHalf;
    // gAMA stores the exponent times 100000, so these are 1.0 and 1/2.2. The first would change
    // the samples visibly if a reader applied it.
    put32(gammaOne, 100000);
    put32(gammaHalf, 45455);
    struct Case {
        const char* name;
        int depth;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"8-bit, no colour chunk", 8, {}},
        {"16-bit, no colour chunk", 16, {}},
        {"16-bit, gAMA 1.0", 16, {{"gAMA", gammaOne}}},
        {"8-bit, gAMA 1.0", 8, {{"gAMA", gammaOne}}},
        {"16-bit, sRGB", 16, {{"sRGB", {0}}}},
        {"16-bit, gAMA 1/2.2", 16, {{"gAMA", gammaHalf}}},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("in.png"), handMadePng(
                                          c.depth,
                                          [&](int x, int y, int ch) {
                                              const uint16_t v = level(x, y, ch);
                                              // 257 is 0x101, so v * 257 repeats the byte in both
                                              // halves, and scaling back to 8 bits gives v
                                              // exactly.
                                              return uint16_t(c.depth == 16 ? v * 257 : v);
                                          },
                                          c.chunks));
        ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"),
                                      "-o", dir.file("out.nds"), "--icon", dir.file("in.png")});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        r = runProcess({kPack, "--info", dir.file("out.nds"), "--icon-png", dir.file("back.png")});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const RgbaImage back = readPng(dir.file("back.png"), "icon");
        // Differences are counted and reported once for a case, since a gamma applied by mistake
        // would change samples across the whole picture.
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    wrong += back.pixels[size_t(4 * (32 * y + x) + ch)] != level(x, y, ch);
        EXPECT_EQ(wrong, 0) << c.name << ": samples changed, e.g. by a gamma the PNG names";
    }
}

// 16-bit samples are scaled to 8 bits, not cut to their high byte: 1,185 is nearest 5 (1185 / 257
// is 4.6), which rounds to the console's 1 where the high byte, 4, would round to 0.
TEST(PackIcon, ScalesSixteenBitSamplesToTheNearestEightBitValue) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    writeFile(dir.file("in.png"),
              handMadePng(16, [](int, int, int) { return uint16_t(1185); }, {}));
    ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                                  dir.file("out.nds"), "--icon", dir.file("in.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runProcess({kPack, "--info", dir.file("out.nds"), "--icon-png", dir.file("back.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbaImage back = readPng(dir.file("back.png"), "icon");
    // The picture is one flat colour, so its first sample is enough. Levels 0 and 1 lie at 0 and 8
    // in 8 bits, and 5 is nearer to 8.
    EXPECT_EQ(int(back.pixels[0]), int(widenChannel(1)));
}

// The reader's own limits, at the byte and the pixel either side: the image data a 32x32
// picture can need at most (8,427 bytes: each row's filter byte in the seven interlaced passes
// and 8 bytes a pixel, stored, with the stream's framing), and the height, apart from the width.
TEST(ReadPng, TakesImageDataUpToItsLimitAndAPictureUpToItsSize) {
    TempDir dir;
    // 224 filter bytes, 8192 bytes of samples, 5 for the header of a stored block and 6 for the
    // zlib header and checksum: 8427.
    constexpr size_t kMost = 32 * 7 + 32 * 32 * 8 + 5 + 6;
    Bytes png = handMadePng(8, [](int, int, int) { return uint16_t(0); }, {});
    // Padding in a second IDAT after the picture's own, to bring the data to a size.
    const size_t own = [&] {
        // Walks the chunks from after the 8-byte signature. A chunk takes 12 bytes besides its
        // data, for length, type and CRC, and only IDAT lengths are added up.
        size_t total = 0;
        for (size_t at = 8; at + 8 <= png.size();) {
            const uint32_t length =
                uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
            if (std::equal(&png[at + 4], &png[at + 8], "IDAT"))
                total += length;
            at += 12 + length;
        }
        return total;
    }();
    for (size_t data : {kMost, kMost + 1}) {
        // The IEND chunk has no data and is 12 bytes long, so cutting those off lets another IDAT
        // follow the first directly.
        Bytes padded(png.begin(), png.end() - 12); // without IEND
        // The subtraction is unsigned and needs own to be no more than data; an all-zero picture
        // compresses to far less than the limit.
        putChunk(padded, {"IDAT", Bytes(data - own, 0)});
        putChunk(padded, {"IEND", {}});
        writeFile(dir.file("padded.png"), padded);
        std::string said;
        try {
            readPng(dir.file("padded.png"), "icon", 32, 32);
        } catch (const std::runtime_error& e) {
            said = e.what();
        }
        // Looks for the size complaint alone. The padding may be objected to for another reason at
        // the permitted size, and that is not what is tested here.
        const bool refused =
            said.find("its image data is " + std::to_string(data)) != std::string::npos;
        EXPECT_EQ(refused, data > kMost) << data << " bytes: " << said;
    }
    // One pixel too high, one too wide, then exactly the limit, so that a check on a single
    // dimension would be noticed.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{32, 33}, {33, 32}, {32, 32}}) {
        OutputFile out(dir.file("sized.png"));
        writeRgbaPng(out, width, height,
                     [&](int, uint8_t* row) { std::fill_n(row, width * 4, 255); });
        out.commit();
        std::string said;
        try {
            readPng(dir.file("sized.png"), "icon", 32, 32);
        } catch (const std::runtime_error& e) {
            said = e.what();
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        if (width > 32 || height > 32)
            EXPECT_NE(said.find("it is " + size + " pixels, more than 32x32"), std::string::npos)
                << said;
        else
            EXPECT_EQ(said, "") << size;
    }
}

TEST(PackIcon, RefusesADecompressionBombBeforeInflatingIt) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // A 32x32 header over 64 MB of image data (64 KB compressed): far more than such a picture
    // can need.
    Bytes png = handMadePng(8, [](int, int, int) { return uint16_t(0); }, {});
    Bytes zeros(64 << 20, 0);
    uLongf packed = compressBound(uLong(zeros.size()));
    Bytes data(packed);
    compress(data.data(), &packed, zeros.data(), uLong(zeros.size()));
    data.resize(packed);
    // The signature takes 8 bytes and IHDR 25: 4 length, 4 type, 13 data and 4 CRC.
    Bytes bomb(png.begin(), png.begin() + 33); // signature and IHDR
    putChunk(bomb, {"IDAT", data});
    putChunk(bomb, {"IEND", {}});
    writeFile(dir.file("bomb.png"), bomb);
    const ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"),
                                        "-o", dir.file("out.nds"), "--icon", dir.file("bomb.png")});
    EXPECT_EQ(r.exitCode, 1);
    // The compressed data alone is already past the 8,427 bytes allowed, so the refusal does not
    // depend on what it would expand to.
    EXPECT_NE(r.err.find("more than a 32x32 picture can need"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.nds")));
}

TEST(PackIcon, NeverMakesAKeptDarkColourTransparent) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // Fifteen bright colours in columns and a nearly black one in a few pixels: the dark one is
    // dropped, and its pixels must take the nearest kept colour, never the transparent slot.
    writePicture(dir.file("dark.png"), picture([](int x, int y) -> std::array<uint8_t, 4> {
                     // Four pixels, fewer than any of the column colours has, so this sixteenth
                     // colour is the one that has to go.
                     if (x == 31 && y < 4)
                         return {widenChannel(1), widenChannel(1), widenChannel(1), 255};
                     // The 32 columns cycle through fifteen colours, so most get two full columns
                     // and the first two a third, the last of these shared with the dark pixels.
                     const unsigned c = unsigned(x) % 15;
                     return {widenChannel(16 + c), widenChannel(31 - c), widenChannel(20), 255};
                 }));
    const ProcessResult r =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("dark.nds"), "--icon", dir.file("dark.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bytes rom = readRegularFile(dir.file("dark.nds"), "ROM");
    const banner::Icon icon = banner::iconOf(rom, rom::read32(rom, rom::kBannerOffset));
    // Checks the palette index and not the colour, because index 0 is what makes a pixel
    // transparent, whatever colour its slot holds.
    for (size_t i = 0; i < icon.pixels.size(); ++i)
        ASSERT_NE(icon.pixels[i], 0) << "pixel " << i << " became transparent";
}

TEST(PackIcon, ReducesMoreThanFifteenColoursAndSaysHowManyThereWere) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // 32 colours, one a column.
    writePicture(dir.file("many.png"), picture([](int x, int) -> std::array<uint8_t, 4> {
                     const unsigned c = unsigned(x);
                     // Red runs through the 32 levels, so no two columns are alike. Each colour
                     // covers 32 pixels; with such a tie the test asks how many are kept, not
                     // which.
                     return {widenChannel(c % 32), widenChannel(c / 2), 0, 255};
                 }));
    ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                                  dir.file("many.nds"), "--icon", dir.file("many.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("has 32 colours; the icon keeps the 15 most used"), std::string::npos)
        << r.err;
    const Bytes rom = readRegularFile(dir.file("many.nds"), "ROM");
    const banner::Icon icon = banner::iconOf(rom, rom::read32(rom, rom::kBannerOffset));
    std::set<uint8_t> used(icon.pixels.begin(), icon.pixels.end());
    // Fifteen kept colours must all still be in use after the dropped ones have been mapped onto
    // them.
    EXPECT_EQ(used.size(), 15u);
    EXPECT_EQ(used.count(0), 0u) << "no opaque pixel became transparent";
}

TEST(PackIcon, SaysHowManyPixelsWerePartlyTransparentAndWhereEachWent) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // Row 0 at alpha 100 (under half: transparent), row 1 at 200 (over: opaque), the rest opaque.
    writePicture(dir.file("alpha.png"), picture([](int, int y) -> std::array<uint8_t, 4> {
                     // The colour is the same red throughout, so the alpha value alone can decide
                     // between index 0 and an opaque slot.
                     return {255, 0, 0, uint8_t(y == 0 ? 100 : y == 1 ? 200 : 255)};
                 }));
    const ProcessResult r =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("alpha.nds"), "--icon", dir.file("alpha.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Two rows of 32 are counted: the message covers partly transparent pixels of both outcomes,
    // not just those that vanish.
    EXPECT_NE(r.err.find("has 64 partly transparent pixels"), std::string::npos) << r.err;
    const Bytes rom = readRegularFile(dir.file("alpha.nds"), "ROM");
    const banner::Icon icon = banner::iconOf(rom, rom::read32(rom, rom::kBannerOffset));
    for (size_t x = 0; x < 32; ++x) {
        EXPECT_EQ(icon.pixels[x], 0) << "alpha 100 at " << x;
        EXPECT_NE(icon.pixels[32 + x], 0) << "alpha 200 at " << x;
    }
    // A picture that is only opaque and transparent says nothing of it.
    writePicture(dir.file("plain.png"), picture([](int x, int) -> std::array<uint8_t, 4> {
                     // Alpha is 0 or 255 here, the two values that need no rounding.
                     return {0, 255, 0, uint8_t(x < 4 ? 0 : 255)};
                 }));
    const ProcessResult plain =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("plain.nds"), "--icon", dir.file("plain.png")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err.find("partly transparent"), std::string::npos) << plain.err;
}

// A 32x32 palette PNG of 8-bit indices (x + y) % (highest + 1), with a palette of two colours.
Bytes palettePng(int highest) {
    // Writes length, type, data and CRC as putChunk does, but takes the type as a character
    // pointer, of which exactly four characters are read.
    auto chunk = [](Bytes& out, const char* type, const Bytes& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(data.size() >> shift));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), uInt(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(crc >> shift));
    };
    Bytes rows;
    for (int y = 0; y < 32; ++y) {
        // The filter byte, 0 for none; the indices after it run from 0 to highest.
        rows.push_back(0);
        for (int x = 0; x < 32; ++x)
            rows.push_back(uint8_t((x + y) % (highest + 1)));
    }
    Bytes packed(compressBound(uLong(rows.size())));
    uLongf size = uLongf(packed.size());
    compress(packed.data(), &size, rows.data(), uLong(rows.size()));
    packed.resize(size);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height of 32 in four bytes each, then 8 bits a sample, colour type 3 for palette,
    // and no interlacing.
    chunk(png, "IHDR", {0, 0, 0, 32, 0, 0, 0, 32, 8, 3, 0, 0, 0});
    // Three bytes a colour, red and green, so the valid indices are 0 and 1.
    chunk(png, "PLTE", {255, 0, 0, 0, 255, 0});
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

// An index past the palette names no colour: refused, where it was taken silently as black.
TEST(PackIcon, RefusesPaletteIndicesPastItsPalette) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // The first index past a palette of 2 colours is 2.
    writeFile(dir.file("past.png"), palettePng(2));
    writeFile(dir.file("within.png"), palettePng(1));
    const ProcessResult past =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("past.nds"), "--icon", dir.file("past.png")});
    EXPECT_EQ(past.exitCode, 1);
    EXPECT_NE(past.err.find("a pixel has palette index 2, past its palette of 2 colours"),
              std::string::npos)
        << past.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("past.nds")));
    // The same hand-made file with indices that stay within the palette is accepted, which shows
    // that the index, and not the way the file is built, caused the refusal.
    const ProcessResult within =
        runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                    dir.file("within.nds"), "--icon", dir.file("within.png")});
    EXPECT_EQ(within.exitCode, 0) << within.err;
}

TEST(PackIcon, RefusesWhatIsNotA32By32Png) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // A valid PNG of the wrong size, so the complaint has to come from the size check and not from
    // the reader.
    writePicture(dir.file("small.png"), Bytes(16 * 16 * 4, 255), 16);
    const std::string text = "not a picture at all";
    writeFile(dir.file("text.png"), Bytes(text.begin(), text.end()));

    writePicture(dir.file("whole.png"), Bytes(32 * 32 * 4, 200));
    Bytes whole = readRegularFile(dir.file("whole.png"), "png");
    // Half the file keeps the signature and header but not the end of the stream, so it passes as
    // a PNG and fails later, while being read.
    whole.resize(whole.size() / 2);
    writeFile(dir.file("cut.png"), whole);
    // From a wrong size down to a path that cannot be read at all, the last being a directory;
    // each needs its own reason.
    for (const auto& [icon, message] : std::vector<std::pair<std::string, std::string>>{
             {dir.file("small.png"), "is 16x16 pixels, not 32x32"},
             {dir.file("text.png"), "not a PNG file"},
             {dir.file("cut.png"), "cannot read icon"},
             {dir.file("missing.png"),
              "cannot read icon " + dir.file("missing.png") + ": No such file or directory"},
             {dir.path(), "not a regular file"}}) {
        const ProcessResult r =
            runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                        dir.file("out.nds"), "--icon", icon});
        EXPECT_EQ(r.exitCode, 1) << icon;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Exactly one line of output: a library's own message printed beside the packer's would
        // make it two.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.nds")));
}

// Usage errors of the options that name files: one line that says what belongs where, status 2.
TEST(PackInfo, SaysWhereIconPngBelongsAndRefusesEmptyPaths) {
    TempDir dir;
    // The files a, b and c are not created by the test; status 2 shows that the options are judged
    // as usage errors rather than as failures to read an input.
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--icon-png", dir.file("i.png")},
              "--icon-png writes the icon of the ROM that "
              "--info reads: give --info ROM too"},
             {{"--arm9", "a", "--arm7", "b", "-o", "c", "--icon-png", dir.file("i.png")},
              "give --info ROM too"},
             {{"--info", kRom, "--icon-png", ""}, "--icon-png: empty path"},
             {{"--info", ""}, "--info: empty path"},
             {{"--arm9", "a", "--arm7", "b", "-o", dir.file("c"), "--logo", ""},
              "--logo: empty path"}}) {
        std::vector<std::string> argv = {kPack};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult r = runProcess(argv);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The directory began empty and each refused call must leave it so, with no icon or ROM
    // created.
    EXPECT_TRUE(dir.entries().empty());
}

// 154 bytes of ours and two more chosen so that the CRC comes to 0xCF56: what the header checks
// of a logo, without being one.
Bytes bytesWithTheLogoCrc() {
    Bytes b(156, 0x5A);
    // For a fixed beginning, a 16-bit CRC takes a different value for each two-byte tail, so the
    // 65,536 tails cover each CRC once and the search finds its match. The throw is reached only
    // if crc16Modbus stops behaving as such a CRC.
    for (uint32_t tail = 0; tail < 0x10000; ++tail) {
        b[154] = uint8_t(tail);
        b[155] = uint8_t(tail >> 8);
        if (crc16Modbus(b.data(), b.size()) == 0xCF56)
            return b;
    }
    throw std::logic_error("no tail gives the CRC");
}

TEST(PackLogo, TakesOnlyBytesWithTheCrcTheConsoleChecks) {
    TempDir dir;
    writeFile(dir.file("a9"), Bytes(64, 0xE1));
    writeFile(dir.file("a7"), Bytes(64, 0xE1));
    // Overwrites one logo.bin on each call, so the directory holds three inputs however many logos
    // are tried.
    auto pack = [&](const Bytes& logo) {
        writeFile(dir.file("logo.bin"), logo);
        return runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o",
                           dir.file("out.nds"), "--logo", dir.file("logo.bin")});
    };
    // The first has the right length but the wrong CRC; the others are one byte short and one byte
    // long.
    for (const Bytes& wrong : {Bytes(156, 0), Bytes(155, 0x5A), Bytes(157, 0x5A)}) {
        const ProcessResult r = pack(wrong);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("logo"), std::string::npos) << r.err;
        EXPECT_EQ(dir.entries().size(), 3u) << "a ROM was written";
    }
    const Bytes supplied = bytesWithTheLogoCrc();
    const ProcessResult r = pack(supplied);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bytes rom = readRegularFile(dir.file("out.nds"), "ROM");
    // The 156 bytes go in unchanged, from 0x0C0 up to the CRC field at 0x15C.
    EXPECT_EQ(Bytes(rom.begin() + 0x0C0, rom.begin() + 0x15C), supplied);
    EXPECT_NO_THROW(rom::validate(rom));
}

} // namespace
