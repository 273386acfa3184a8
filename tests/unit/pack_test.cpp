// The ROM packer: known inputs with the header bytes they must give, and every refusal with its
// own message, exit status and no output file.
#include "common/process.h"
#include "common/read_file.h"
#include "common/temp_dir.h"
#include "pack/crc16.h"
#include "pack/info.h"
#include "pack/rom.h"
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Path of the packer executable, put in by the build through the VEXLO_PACK macro. Tests of
// options, exit codes and output files run it through runProcess(); the others call
// parseProgram(), rom::build(), rom::validate() and describeRom() in this process.
const std::string kPack = VEXLO_PACK;
// Stands in as a raw program: its first bytes are not the ELF magic. Its size matters, because
// expected messages further down spell out "64 bytes", "size 64" and the end 0x00008040, so
// changing it means changing those texts.
const std::vector<uint8_t> kCode(64, 0xE1);

// A ROM of kCode for each processor, as the packer builds it.
std::vector<uint8_t> smallRom() {
    // Each image is given as bytes, load address, entry. The result has the ARM9 at 0x8000-0x8040,
    // the ARM7 at 0x9000-0x9040, the icon/title block at 0x9200 and a file size of 0x9C00 (39936).
    // The RomValidation cases hard-code these offsets, so they break if this input or the layout
    // changes.
    return rom::build({kCode, 0x02000000, 0x02000000}, {kCode, 0x037F8000, 0x037F8000}, "T");
}

// bytes written into rom's header at at, its header checksum made anew: a header another packer
// could have written.
void rewriteHeader(std::vector<uint8_t>& rom, size_t at, const std::vector<uint8_t>& bytes) {
    // Nothing here checks bounds: the caller must keep at + bytes.size() inside rom, and rom must
    // still hold the whole 0x160-byte header, since the checksum is written at its last two bytes.
    std::copy(bytes.begin(), bytes.end(), rom.begin() + std::ptrdiff_t(at));
    // Taken after the copy, over the bytes before the checksum field, so that validate() gets past
    // the header checksum and reaches the check a test is after. The result is stored low byte
    // first.
    const uint16_t crc = crc16Modbus(rom.data(), rom::kHeaderCrc);
    rom[rom::kHeaderCrc] = uint8_t(crc);
    rom[rom::kHeaderCrc + 1] = uint8_t(crc >> 8);
}

// The value as a header field holds it, low byte first: 0x00009A3F becomes 3F 9A 00 00. Meant as
// the bytes argument of rewriteHeader().
std::vector<uint8_t> le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before a packer process started afterwards reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the characters without a terminating zero, so a short text leaves the bytes after it in
// the target as they were.
std::vector<uint8_t> bytesOf(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A minimal ARM executable with one loadable segment per (address, bytes) pair, each segment's
// memory as large as its bytes unless memory gives its size.
std::vector<uint8_t> elf(uint32_t entry,
                         const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& segments,
                         uint16_t machine = EM_ARM, const std::vector<uint32_t>& memory = {}) {
    // Value-initialised, so fields not set below, such as those of the section headers, are zero.
    // Tests that need a damaged header change the finished bytes afterwards instead of adding
    // parameters here.
    Elf32_Ehdr h{};
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = ELFCLASS32;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_EXEC;
    h.e_machine = machine;
    h.e_version = EV_CURRENT;
    h.e_entry = entry;
    // The program headers follow the ELF header directly, and the segments' bytes follow them.
    // With one segment that is 52 + 32 = 84 bytes of headers, the data starting at offset 84.
    h.e_phoff = sizeof h;
    h.e_ehsize = sizeof h;
    h.e_phentsize = sizeof(Elf32_Phdr);
    h.e_phnum = uint16_t(segments.size());
    // Room for all program headers is made up front, so the data appended in the loop lands behind
    // them and each header can be copied into its slot at any time.
    std::vector<uint8_t> out(sizeof h + segments.size() * sizeof(Elf32_Phdr));
    std::memcpy(out.data(), &h, sizeof h);
    for (size_t i = 0; i < segments.size(); ++i) {
        Elf32_Phdr ph{};
        ph.p_type = PT_LOAD;
        // The present end of the output is where this segment's bytes will go, so it has to be
        // read before the insert at the end of this round.
        ph.p_offset = uint32_t(out.size());
        ph.p_vaddr = ph.p_paddr = segments[i].first;
        ph.p_filesz = ph.p_memsz = uint32_t(segments[i].second.size());
        // memory may be shorter than segments; those without an entry keep their file size. An
        // entry may be larger than the bytes (zeroed memory after them), smaller (a malformed
        // file), or belong to a segment with no bytes at all, which is then zeroed memory alone.
        if (i < memory.size())
            ph.p_memsz = memory[i];
        std::memcpy(out.data() + sizeof h + i * sizeof ph, &ph, sizeof ph);
        out.insert(out.end(), segments[i].second.begin(), segments[i].second.end());
    }
    return out;
}

// The packer run on two small raw binaries in dir (written there), into dir/out.nds, with more
// arguments after them.
ProcessResult packSmall(const TempDir& dir, const std::vector<std::string>& more) {
    // The sizes 16 and 8 and the fill bytes 0x99 and 0x77 are checked again in
    // HasTheHeaderOfItsInputs. They differ between the processors so that a swap of the two would
    // show.
    writeFile(dir.file("arm9.bin"), std::vector<uint8_t>(16, 0x99));
    writeFile(dir.file("arm7.bin"), std::vector<uint8_t>(8, 0x77));
    std::vector<std::string> args = {
        kPack, "--arm9",           dir.file("arm9.bin"), "--arm7", dir.file("arm7.bin"),
        "-o",  dir.file("out.nds")};
    // Appended last, after the required options, so a test can add --title or --game-code without
    // repeating the paths.
    args.insert(args.end(), more.begin(), more.end());
    return runProcess(args);
}

TEST(Crc16, HasTheModbusCheckValue) {
    const std::string check = "123456789";
    // Pins the algorithm to a known value. Other tests use crc16Modbus() to make the checksums
    // they expect, and those would agree with the packer even if both were wrong in the same way.
    EXPECT_EQ(crc16Modbus(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);
}

TEST(PackedRom, HasTheHeaderOfItsInputs) {
    TempDir dir;
    // The title is given in mixed case on purpose: the header expected below holds it in capitals.
    const ProcessResult r = packSmall(dir, {"--title", "Vexlo demo"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> rom = readRegularFile(dir.file("out.nds"), "ROM");
    ASSERT_EQ(rom.size(), 0x9C00u) << "the icon/title block at 0x9200, padded to 0xA00 bytes";

    // Starts as zeros and is compared as a whole, so each header byte not put below is checked to
    // be zero too. One of them is the capacity byte at 0x014: 0x9C00 bytes fit the smallest card,
    // 128 KB, which is capacity 0.
    std::vector<uint8_t> header(0x160, 0);
    // Overwrites the expected header from at on. The literals are little-endian, as the header
    // stores them.
    auto put = [&](size_t at, std::vector<uint8_t> v) {
        std::copy(v.begin(), v.end(), header.begin() + at);
    };
    // Ten characters, so the last two bytes of the 12-byte title field stay zero.
    put(0x000, bytesOf("VEXLO DEMO"));
    // The four bytes at 0x00C are the game code, here what the packer puts in when no --game-code
    // is given.
    put(0x00C, bytesOf("####00"));
    // Four 32-bit values: ROM offset 0x8000, entry 0x02000000, load address 0x02000000 and size
    // 16. Entry and load address are equal here; StartsEachProcessorAtItsOwnEntry tells them
    // apart.
    put(0x020, {0x00, 0x80, 0, 0, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 16, 0, 0, 0});
    // The same four values for the ARM7. The ARM9 ends at 0x8010 and the next multiple of 0x1000
    // is 0x9000, the ROM offset given here.
    put(0x030, {0x00, 0x90, 0, 0, 0x00, 0x80, 0x7F, 0x03, 0x00, 0x80, 0x7F, 0x03, 8, 0, 0, 0});
    // The third value, at 0x068, is the offset of the icon/title block: the ARM7 ends at 0x9008,
    // and the next multiple of 0x200 is 0x9200.
    put(0x060,
        {0x00, 0x60, 0x58, 0x00, 0xF8, 0x08, 0x18, 0x00, 0x00, 0x92, 0, 0, 0xFF, 0xFF, 0x1E, 0x05});
    // The first value is the used size, 0x9C00, the same as the size of the file asserted above.
    put(0x080, {0x00, 0x9C, 0, 0, 0x00, 0x40, 0, 0});
    put(0x15C, {0x56, 0xCF});
    // Must come after all the other puts: the checksum covers 0x000 to 0x15D, the field at 0x15C
    // included.
    const uint16_t crc = crc16Modbus(header.data(), 0x15E);
    put(0x15E, {uint8_t(crc), uint8_t(crc >> 8)});
    EXPECT_EQ(std::vector<uint8_t>(rom.begin(), rom.begin() + 0x160), header);
    EXPECT_TRUE(std::all_of(rom.begin() + 0x160, rom.begin() + 0x8000, [](uint8_t b) {
        return b == 0;
    })) << "logo, secure area and padding stay zero";
    EXPECT_EQ(std::vector<uint8_t>(rom.begin() + 0x8000, rom.begin() + 0x8010),
              std::vector<uint8_t>(16, 0x99));
    EXPECT_EQ(std::vector<uint8_t>(rom.begin() + 0x9000, rom.begin() + 0x9008),
              std::vector<uint8_t>(8, 0x77));
    // Builder and checker are tied together here: what the packer writes has to pass the checks
    // that RomValidation tries with damaged ROMs.
    EXPECT_NO_THROW(rom::validate(rom));
}

TEST(PackedRom, LaysAnElfOutFromItsLoadAddresses) {
    // Two segments with a gap, the second loaded in main RAM for a TCM (its own address differs).
    const std::vector<uint8_t> file =
        elf(0x02000004, {{0x02000000, {1, 2, 3, 4, 5, 6, 7, 8}}, {0x02000010, {9, 10}}});
    // The image runs from the lowest load address to the end of the highest segment, 0x02000000 to
    // 0x02000012, so 18 bytes: 8 of the first segment, 8 zeros for the gap and 2 of the second.
    // The entry comes from the ELF header and is not the load address.
    const ProgramImage image = parseProgram(file, "ARM9 binary", 0);
    EXPECT_EQ(image.load, 0x02000000u);
    EXPECT_EQ(image.entry, 0x02000004u);
    EXPECT_EQ(image.bytes,
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10}));
}

// The later of two overlapping segments would overwrite the earlier one's bytes (the start-up
// code the entry points at): refused, in either order, touching or not.
TEST(PackedRom, RefusesOverlappingElfSegments) {
    // In the first pair the first segment covers 0x02000000-0x02000008 and the second starts at
    // 0x02000004. The second pair is the same in reverse order, so a check that relied on the
    // order in the file would miss it. The third shares its start, and the fourth overlaps by the
    // single byte at 0x02000003.
    for (const auto& segments : std::vector<std::vector<std::pair<uint32_t, std::vector<uint8_t>>>>{
             {{0x02000000, {1, 2, 3, 4, 5, 6, 7, 8}}, {0x02000004, {9, 10}}},
             {{0x02000004, {9, 10}}, {0x02000000, {1, 2, 3, 4, 5, 6, 7, 8}}},
             {{0x02000000, {1, 2, 3, 4}}, {0x02000000, {5, 6, 7, 8}}},
             {{0x02000000, {1, 2, 3, 4}}, {0x02000003, {5, 6}}}}) {
        try {
            parseProgram(elf(0x02000000, segments), "ARM9 binary a.elf", 0);
            // ADD_FAILURE records the failure and goes on, so one accepted case does not hide the
            // results of those after it.
            ADD_FAILURE() << "overlapping segments accepted";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find("ARM9 binary a.elf: two ELF segments overlap"),
                      std::string::npos)
                << e.what();
        }
    }
    // Segment ends are exclusive: the first ends at 0x02000004, where the second starts, and that
    // is no overlap.
    EXPECT_NO_THROW(parseProgram(
        elf(0x02000000, {{0x02000000, {1, 2, 3, 4}}, {0x02000004, {5, 6}}}), "ARM9 binary", 0));
}

// Layouts that cannot load: each refused, naming the programs and the addresses.
TEST(PackedRom, RefusesProgramsThatCannotLoadTogether) {
    const std::vector<uint8_t> code(16, 0xE1);
    // These two are for the layouts that must load, after the loop; the Case members with the same
    // names are separate files.
    const ProgramImage arm9 = parseProgram(elf(0x02000000, {{0x02000000, code}}), "ARM9 binary", 0);
    const ProgramImage arm7 = parseProgram(elf(0x02380000, {{0x02380000, code}}), "ARM7 binary", 0);
    // The two programs are kept as ELF files, not as parsed images, because some cases are refused
    // by parseProgram() and others only once rom::build() sees both. The member said is a part of
    // the message; some cases give just its beginning.
    struct Case {
        const char* name;
        std::vector<uint8_t> arm9, arm7;
        const char* said;
    };
    // A program's file bytes and its zeroed memory are checked as separate ranges. With 16 bytes
    // of code and a memory size of 0x00390000, the zeroed part is 0x02000010-0x02390000, which
    // covers an ARM7 at 0x02380000. An empty segment with a memory size, such as {0x02000000, {}}
    // with 64, is zeroed memory alone. Ends are exclusive: MAIN_RAM_SIZE + 1 gives the end
    // 0x02400001, one byte past main RAM's 0x02400000.
    const Case cases[] = {
        {"the ARM7 on top of the ARM9", elf(0x02000000, {{0x02000000, code}}),
         elf(0x02000000, {{0x02000000, code}}),
         "ARM9 binary a9.elf (0x02000000-0x02000010) and ARM7 binary a7.elf "
         "(0x02000000-0x02000010) overlap"},
        {"the ARM7 one byte into the ARM9", elf(0x02000000, {{0x02000000, code}}),
         elf(0x0200000F, {{0x0200000F, code}}),
         "ARM9 binary a9.elf (0x02000000-0x02000010) and ARM7 binary a7.elf "
         "(0x0200000F-0x0200001F) overlap"},
        {"the ARM9's zeroed memory over the ARM7",
         elf(0x02000000, {{0x02000000, code}}, EM_ARM, {0x00390000}),
         elf(0x02380000, {{0x02380000, code}}),
         "ARM9 binary a9.elf's zeroed memory (0x02000010-0x02390000) and ARM7 binary a7.elf "
         "(0x02380000-0x02380010) overlap"},
        {"the ARM7's zeroed memory over the ARM9", elf(0x02000000, {{0x02000000, code}}),
         elf(0x02380000, {{0x02380000, code}, {0x02000000, {}}}, EM_ARM, {16, 64}),
         "ARM9 binary a9.elf (0x02000000-0x02000010) and ARM7 binary a7.elf's zeroed memory "
         "(0x02000000-0x02000040) overlap"},
        {"a memory size past the address space",
         elf(0x02000000, {{0x02000000, code}}, EM_ARM, {0xFFFFFFF0}),
         elf(0x02380000, {{0x02380000, code}}),
         "ARM9 binary a9.elf: the ELF segment at 0x02000000 of 4294967280 bytes runs past the "
         "end of the 32-bit address space"},
        {"zeroed memory past main RAM", elf(0x02000000, {{0x02000000, code}}, EM_ARM, {0x00500000}),
         elf(0x037F8000, {{0x037F8000, code}}),
         "ARM9 binary a9.elf: its zeroed memory 0x02000010-0x02500000 does not lie within a memory "
         "its processor has (0x02000000-0x02400000, 0x01FF8000-0x02000000, 0x0B000000-0x0B004000)"},
        {"zeroed memory one byte past main RAM",
         elf(0x02000000, {{0x02000000, code}}, EM_ARM, {MAIN_RAM_SIZE + 1}),
         elf(0x037F8000, {{0x037F8000, code}}),
         "ARM9 binary a9.elf: its zeroed memory 0x02000010-0x02400001 does not lie within"},
        {"zeroed memory in main RAM's mirror, just past it",
         elf(0x02000000, {{0x02000000, code}, {0x02400000, {}}}, EM_ARM, {16, 0x1000}),
         elf(0x037F8000, {{0x037F8000, code}}),
         "ARM9 binary a9.elf: its zeroed memory 0x02400000-0x02401000 does not lie within"},
        {"an ARM7 in WRAM whose zeroed memory runs past WRAM's top",
         elf(0x02000000, {{0x02000000, code}}),
         elf(0x037F8000, {{0x037F8000, code}}, EM_ARM, {0x40000}),
         "ARM7 binary a7.elf: its zeroed memory 0x037F8010-0x03838000 does not lie within a memory "
         "its processor has (0x02000000-0x02400000, 0x037F8000-0x03810000)"},
        {"more file data than memory", elf(0x02000000, {{0x02000000, code}}, EM_ARM, {8}),
         elf(0x02380000, {{0x02380000, code}}),
         "ARM9 binary a9.elf: the ELF segment at 0x02000000 holds 16 bytes of the file in 8 bytes "
         "of memory (p_filesz > p_memsz)"},
    };
    for (const Case& c : cases) {
        try {
            ProgramImage nine = parseProgram(c.arm9, "ARM9 binary a9.elf", 0);
            ProgramImage seven = parseProgram(c.arm7, "ARM7 binary a7.elf", 0);
            // parseProgram() gets its label as an argument, but rom::build() receives just the
            // images and the title. The source member carries the file name that the overlap
            // messages show.
            nine.source = "a9.elf";
            seven.source = "a7.elf";
            rom::build(nine, seven, "X");
            // Reached only if neither parseProgram() nor rom::build() threw, so either of them may
            // be the one to refuse.
            ADD_FAILURE() << c.name << ": packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    EXPECT_NO_THROW(rom::build(arm9, arm7, "X")) << "side by side, they load";
    // Its zeroed memory ends exactly at main RAM's end. It covers 0x02380000, where arm7 lies, so
    // this check needs an ARM7 in WRAM instead.
    const ProgramImage toTheEnd = parseProgram(
        elf(0x02000000, {{0x02000000, code}}, EM_ARM, {MAIN_RAM_SIZE}), "ARM9 binary", 0);
    const ProgramImage inWram = parseProgram(elf(0x037F8000, {{0x037F8000, code}}), "ARM7", 0);
    EXPECT_NO_THROW(rom::build(toTheEnd, inWram, "X"))
        << "zeroed memory up to main RAM's last byte";
    const ProgramImage wramToTheTop = parseProgram(
        elf(0x037F8000, {{0x037F8000, code}}, EM_ARM, {ARM7_WRAM_TOP - 0x037F8000}), "ARM7", 0);
    // DTCM, at 0x0B000000, is more than 64 MB above main RAM, yet this must parse: a segment with
    // no file bytes takes no part in the 64 MB span limit tested in
    // RefuseWhatNoConsoleCouldLoadAndTakeTheLimits.
    const ProgramImage inDtcm = parseProgram(
        elf(0x02000000, {{0x02000000, code}, {DTCM_BASE, {}}}, EM_ARM, {16, DTCM_SIZE}), "ARM9", 0);
    EXPECT_NO_THROW(rom::build(inDtcm, wramToTheTop, "X"))
        << "zeroed memory over all of DTCM, and up to WRAM's top";
    // Starts at 0x02000010, the exclusive end of arm9's 16 bytes. The pair after it has the
    // processors the other way round, so the overlap check is tried at its edge from both sides.
    const ProgramImage right =
        parseProgram(elf(0x02000010, {{0x02000010, code}}), "ARM7 binary", 0);
    EXPECT_NO_THROW(rom::build(arm9, right, "X")) << "the ARM7 from the ARM9's last byte on";
    const ProgramImage after =
        parseProgram(elf(0x02000010, {{0x02000010, code}}), "ARM9 binary", 0);
    const ProgramImage before =
        parseProgram(elf(0x02000000, {{0x02000000, code}}), "ARM7 binary", 0);
    EXPECT_NO_THROW(rom::build(after, before, "X")) << "the ARM9 from the ARM7's last byte on";
}

// A segment whose bytes run past the end of the file, by one byte or by many: refused, never read.
TEST(ProgramImages, RefuseASegmentPastTheEndOfTheFile) {
    // 84 bytes of headers and 16 of data. Cutting 1 byte leaves the segment partly in the file;
    // cutting 16 leaves the headers alone, with the segment's offset exactly at the end of the
    // file.
    const std::vector<uint8_t> whole = elf(0x02000000, {{0x02000000, std::vector<uint8_t>(16, 1)}});
    for (size_t cut : {size_t(1), size_t(16)}) {
        const std::vector<uint8_t> cutShort(whole.begin(), whole.end() - std::ptrdiff_t(cut));
        try {
            parseProgram(cutShort, "ARM9 binary a.elf", 0);
            ADD_FAILURE() << "a segment " << cut << " bytes past the file's end accepted";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find("ARM9 binary a.elf: an ELF segment lies outside "
                                                 "the file"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_NO_THROW(parseProgram(whole, "ARM9 binary a.elf", 0));
}

// ELF files no console could load, each at the byte where it goes wrong, refused with why; and
// the limits themselves taken.
TEST(ProgramImages, RefuseWhatNoConsoleCouldLoadAndTakeTheLimits) {
    using Bytes = std::vector<uint8_t>;
    // The well-formed file from which several refused cases are made by changing one field, so
    // that the change is the one reason for the refusal.
    const Bytes good = elf(0x02000000, {{0x02000000, Bytes(16, 1)}});
    // Takes file by value, so good stays as it is, and overwrites bytes in place, so the length
    // does not change. Multi-byte fields are given low byte first, as in {ET_DYN, 0}.
    const auto with = [](Bytes file, size_t at, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
        return file;
    };
    // With no segment data the file ends with its program header, so dropping the last byte cuts
    // that header and not the data after it.
    const Bytes noData = elf(0x02000000, {{0x02000000, {}}});
    const uint32_t mb64 = 64u << 20;
    struct Case {
        const char* name;
        Bytes file;
        const char* said;
    };
    // Limits are passed by one. Memory of 17 bytes at 0xFFFFFFF0 ends one byte beyond the 32-bit
    // address space, and two one-byte segments 64 MB apart span 64 MB + 1. The magic alone must be
    // refused as a truncated ELF file: once the first four bytes match, it is not taken for a raw
    // binary.
    const Case refused[] = {
        {"the magic alone", {0x7F, 'E', 'L', 'F'}, "truncated"},
        {"a header one byte short", Bytes(good.begin(), good.begin() + sizeof(Elf32_Ehdr) - 1),
         "truncated"},
        {"a program header one byte short", Bytes(noData.begin(), noData.end() - 1), "truncated"},
        {"big-endian", with(good, EI_DATA, {ELFDATA2MSB}), "not a 32-bit little-endian ELF file"},
        {"a shared object", with(good, offsetof(Elf32_Ehdr, e_type), {ET_DYN, 0}),
         "not an ARM executable"},
        {"program headers of another size",
         with(good, offsetof(Elf32_Ehdr, e_phentsize), {sizeof(Elf32_Phdr) + 8, 0}),
         "unexpected ELF program header size"},
        {"one file byte more than its memory",
         elf(0x02000000, {{0x02000000, Bytes(16, 1)}}, EM_ARM, {15}),
         "16 bytes of the file in 15 bytes of memory"},
        {"memory one byte past the address space",
         elf(0xFFFFFFF0, {{0xFFFFFFF0, Bytes(16, 1)}}, EM_ARM, {17}),
         "runs past the end of the 32-bit address space"},
        {"segments one byte more than 64 MB apart",
         elf(0x02000000, {{0x02000000, {1}}, {0x02000000 + mb64, {2}}}),
         "the ELF segments span more than 64 MB"},
    };
    for (const Case& c : refused) {
        try {
            parseProgram(c.file, "ARM9 binary a.elf", 0);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const PackError& e) {
            const std::string said = e.what();
            // rfind with position 0 matches at the very start or not at all, so the message has to
            // begin with the label given to parseProgram().
            EXPECT_TRUE(said.rfind("ARM9 binary a.elf: ", 0) == 0 &&
                        said.find(c.said) != std::string::npos)
                << c.name << ": " << said;
        }
    }
    // The end is 0xFFFFFFF0 + 16 = 0x100000000, which wraps to 0 in 32 bits. A check of the end
    // done in 32-bit arithmetic could get this case wrong.
    EXPECT_NO_THROW(parseProgram(elf(0xFFFFFFF0, {{0xFFFFFFF0, Bytes(16, 1)}}), "a", 0))
        << "memory up to the address space's last byte";
    // The second segment starts one byte lower than in the refused case, so the span is (64 MB -
    // 1) + 1 = 64 MB. The image really holds all of it, the gap included, although the file has
    // two bytes of data.
    EXPECT_EQ(
        parseProgram(elf(0x02000000, {{0x02000000, {1}}, {0x02000000 + mb64 - 1, {2}}}), "a", 0)
            .bytes.size(),
        mb64)
        << "segments spanning 64 MB";
}

// The header's title at its longest, 12 characters, is taken whole (as capitals).
TEST(PackedRom, TakesATitleOfTwelveCharacters) {
    TempDir dir;
    const ProcessResult r = packSmall(dir, {"--title", "Twelve chars"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> rom = readRegularFile(dir.file("out.nds"), "ROM");
    // All 12 bytes of the field are used, so there is no terminating zero; a reader has to stop by
    // length, as here, since the game code follows directly at 0x00C.
    EXPECT_EQ(std::string(rom.begin(), rom.begin() + 12), "TWELVE CHARS");
}

// Every printable character from the space to the tilde, lower case made capitals ('a' and 'z'
// too); a control character below or above them refused.
TEST(PackedRom, TakesPrintableTitlesAsCapitals) {
    const ProgramImage arm9{kCode, 0x02000000, 0x02000000};
    const ProgramImage arm7{kCode, 0x037F8000, 0x037F8000};
    const std::vector<uint8_t> rom = rom::build(arm9, arm7, " az~AZ09{|}");
    // Eleven characters, so the twelfth byte is zero. The length is passed because a string made
    // from the literal alone would end before the \0. The brace { directly follows z in ASCII and
    // must not be changed with the letters.
    EXPECT_EQ(std::string(rom.begin(), rom.begin() + 12), std::string(" AZ~AZ09{|}\0", 12));
    // 0x1F is one below the space and 0x7F one above the tilde, the nearest characters outside the
    // accepted range.
    for (const char* bad : {"a\x1F", "a\x7F"})
        EXPECT_THROW(rom::build(arm9, arm7, bad), PackError) << int(bad[1]);
}

// Each processor starts where its own program says, not at its first byte.
TEST(PackedRom, StartsEachProcessorAtItsOwnEntry) {
    // The entries lie 4 and 8 bytes into their programs. With different distances, a mix-up of
    // entry and load address, or of the two processors, gives a wrong value in one of the checks
    // below.
    const std::vector<uint8_t> rom =
        rom::build({kCode, 0x02000000, 0x02000004}, {kCode, 0x037F8000, 0x037F8008}, "T");
    EXPECT_EQ(rom::read32(rom, rom::kArm9Entry), 0x02000004u);
    EXPECT_EQ(rom::read32(rom, rom::kArm7Entry), 0x037F8008u);
    EXPECT_EQ(rom::read32(rom, rom::kArm9RamAddress), 0x02000000u);
    EXPECT_EQ(rom::read32(rom, rom::kArm7RamAddress), 0x037F8000u);
}

TEST(PackedRom, CapacityCoversTheFile) {
    // 200 KB is 0x32000, so the ARM9 ends at 0x3A000 and the ARM7 starts there. The icon/title
    // block goes to 0x3A200 and ends at 0x3AC00: more than 128 KB and less than 256 KB, hence
    // capacity 1.
    ProgramImage arm9{std::vector<uint8_t>(200 * 1024, 1), 0x02000000, 0x02000000};
    ProgramImage arm7{{1, 2, 3, 4}, 0x037F8000, 0x037F8000};
    const std::vector<uint8_t> rom = rom::build(arm9, arm7, "X");
    EXPECT_EQ(rom[rom::kCapacity], 1) << "256 KB holds 0x8000 + 200 KB + the ARM7";
    EXPECT_EQ(rom::read32(rom, rom::kTotalUsedSize), rom.size());
}

TEST(PackedRom, CarriesTheGameCodeGivenAndRefusesOneAMenuCannotShow) {
    TempDir dir;
    // All runs write the same out.nds. The second good code therefore also shows that an existing
    // output is replaced.
    auto pack = [&](const std::string& code) { return packSmall(dir, {"--game-code", code}); };
    // The capitals and digits at the ends of their ranges too.
    for (const char* good : {"HF1A", "AZ09"}) {
        const ProcessResult r = pack(good);
        ASSERT_EQ(r.exitCode, 0) << good << ": " << r.err;
        const std::vector<uint8_t> rom = readRegularFile(dir.file("out.nds"), "ROM");
        EXPECT_EQ(std::string(rom.begin() + 0x00C, rom.begin() + 0x010), good);
        EXPECT_NO_THROW(rom::validate(rom));
    }
    // Wrong lengths, lower case and other characters are refused. Unlike a title, a code is not
    // turned into capitals, and a # is not accepted from the user although the default code is
    // made of them.
    for (const char* bad : {"HFA", "HF1AB", "hf1a", "HF#A", ""}) {
        // Clears what the good codes left behind; otherwise the check that no output exists would
        // fail because of an earlier run.
        std::filesystem::remove(dir.file("out.nds"));
        const ProcessResult refused = pack(bad);
        EXPECT_EQ(refused.exitCode, 1) << bad;
        EXPECT_NE(refused.err.find("is not 4 capitals or digits"), std::string::npos)
            << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.nds"))) << bad;
    }
}

// One row of PackRefusals: the two input files, the title and the text the packer must print. The
// name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct Refusal {
    const char* name;
    std::vector<uint8_t> arm9, arm7; // empty vector with missing = true: no file at all
    // Tells a file that does not exist from an empty one, since both have an empty arm9 vector;
    // the two must give different messages.
    bool arm9Missing;
    std::string title;
    // A part of what is expected on standard error, not the whole text.
    const char* message;
};

class PackRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(PackRefusals, ExplainAndLeaveNoOutput) {
    const Refusal& c = GetParam();
    TempDir dir;
    if (!c.arm9Missing)
        writeFile(dir.file("arm9"), c.arm9);
    writeFile(dir.file("arm7"), c.arm7);
    const ProcessResult r =
        runProcess({kPack, "--arm9", dir.file("arm9"), "--arm7", dir.file("arm7"), "-o",
                    dir.file("out.nds"), "--title", c.title});
    // Exit status 1 stands for refused input or output; 2 is for wrong usage, as the PackOutput
    // test shows.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The whole directory is compared, not just out.nds, so a temporary file left under another
    // name would fail the test as well. It is sorted so the result does not depend on the
    // listing's order, and the expected lists are in sorted order too.
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    const std::vector<std::string> inputs =
        c.arm9Missing ? std::vector<std::string>{"arm7"} : std::vector<std::string>{"arm7", "arm9"};
    EXPECT_EQ(left, inputs);
}

// Raw binaries and ELF files are mixed: a file starting with the ELF magic is parsed as ELF, so
// the 6-byte TruncatedElf is not packed as code. Arm9LoadedOutsideMainRam puts file bytes at
// 0x01FF8000, which is refused although zeroed memory may lie there. In EntryOutsideTheBinary the
// code ends at 0x02000040 and the entry is 0x02100000. "THIRTEEN CHRS" is one character over the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackRefusals,
    ::testing::Values(
        Refusal{"MissingBinary", {}, kCode, true, "T", "cannot read ARM9 binary"},
        Refusal{"EmptyArm9", {}, kCode, false, "T", "is empty"},
        Refusal{"EmptyArm7", kCode, {}, false, "T", "ARM7 binary"},
        Refusal{"Arm9TooLarge", std::vector<uint8_t>(0x3BFE01, 0), kCode, false, "T",
                "does not fit its load area"},
        Refusal{"Arm7TooLargeForWram", kCode, std::vector<uint8_t>(0xFE01, 0), false, "T",
                "does not fit its load area"},
        Refusal{"Arm9LoadedOutsideMainRam", elf(0x01FF8000, {{0x01FF8000, kCode}}), kCode, false,
                "T", "does not fit"},
        Refusal{"Arm7LoadedInVram", kCode, elf(0x06000000, {{0x06000000, kCode}}), false, "T",
                "does not fit"},
        Refusal{"EntryOutsideTheBinary", elf(0x02100000, {{0x02000000, kCode}}), kCode, false, "T",
                "entry 0x02100000 lies outside"},
        Refusal{"ElfForAnotherMachine", elf(0x02000000, {{0x02000000, kCode}}, EM_386), kCode,
                false, "T", "not an ARM executable"},
        Refusal{"TruncatedElf", std::vector<uint8_t>{0x7F, 'E', 'L', 'F', 1, 1}, kCode, false, "T",
                "truncated"},
        Refusal{"ElfWithNothingToLoad", elf(0x02000000, {}), kCode, false, "T", "nothing to load"},
        Refusal{"TitleTooLong", kCode, kCode, false, "THIRTEEN CHRS", "longer than 12"},
        Refusal{"TitleNotAscii", kCode, kCode, false, "caf\xc3\xa9", "printable ASCII"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackOutput, RefusesAnUnwritablePathBeforeReadingAnything) {
    TempDir dir;
    writeFile(dir.file("a9"), kCode);
    writeFile(dir.file("a7"), kCode);
    // Two ways for an output path to be unusable: its folder does not exist, or it is itself a
    // folder.
    for (const std::string& out : {dir.file("missing/out.nds"), dir.path()}) {
        const ProcessResult r =
            runProcess({kPack, "--arm9", dir.file("a9"), "--arm7", dir.file("a7"), "-o", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    }
    const ProcessResult r = runProcess({kPack, "--arm9", dir.file("a9"), "-o", dir.file("x")});
    EXPECT_EQ(r.exitCode, 2) << "a missing option is a usage error";
    EXPECT_NE(r.err.find("--arm7"), std::string::npos) << r.err;
    // Just a9 and a7 are left, so neither the refused runs nor the usage error created a file.
    EXPECT_EQ(dir.entries().size(), 2u);
}

// A damaged copy of smallRom() and the message it must give. The steps are applied in order: cut
// to truncateTo, flip the byte at corruptAt, write bytes at setAt. A flipped header byte leaves
// the checksum wrong and tests that check; a field written through setAt gets a new checksum, so
// the checks behind it are reached.
struct BadRom {
    const char* name;
    // Size to cut the ROM to; SIZE_MAX, or anything beyond its size, keeps it whole.
    size_t truncateTo;
    size_t corruptAt; // flips a byte there, or SIZE_MAX
    const char* message;
    // Has a default, as has bytes, so rows that only cut or flip can leave both out. A row that
    // uses it must keep the header whole, because rewriteHeader() writes the checksum at 0x15E.
    size_t setAt = SIZE_MAX; // writes bytes to the header there, its checksum made anew
    std::vector<uint8_t> bytes = {};
};

class RomValidation : public ::testing::TestWithParam<BadRom> {};

TEST_P(RomValidation, RefusesWhatIsNotAWholeRomNamingTheField) {
    const std::vector<uint8_t> good = smallRom();
    std::vector<uint8_t> bad(good.begin(),
                             good.begin() + std::min(good.size(), GetParam().truncateTo));
    // The comparison does two jobs: it skips SIZE_MAX, which means no flip, and keeps the index
    // inside a ROM that has been cut.
    if (GetParam().corruptAt < bad.size())
        bad[GetParam().corruptAt] ^= 0xFF;
    if (GetParam().setAt != SIZE_MAX)
        rewriteHeader(bad, GetParam().setAt, GetParam().bytes);
    try {
        rom::validate(bad);
        FAIL() << "accepted";
    } catch (const PackError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The numbers follow from smallRom(). HeaderOnly keeps 0x4000 = 16384 bytes, while the ARM9 ends
// at 0x8040. In Arm7OneBytePastTheFile the size 0xC01 = 3073 from 0x9000 ends at 0x9C01, one past
// 0x9C00. BannerVersionChanged flips 0x01 to 0xFE. BannerOneByteShort cuts to 0x9A3F = 39487 and
// also writes that as the used size at 0x080; without this, the used-size check would have a
// reason to refuse the file and the block's own size would not be what is tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomValidation,
    ::testing::Values(
        BadRom{"Empty", 0, SIZE_MAX, "0 bytes is shorter than a 352-byte header"},
        BadRom{"HalfAHeader", 0x100, SIZE_MAX, "shorter than a 352-byte header"},
        BadRom{"CutInTheChecksum", 0x15F, SIZE_MAX, "351 bytes is shorter than a 352-byte header"},
        BadRom{"TitleChanged", SIZE_MAX, 0x000, "the header checksum at 0x15E is 0x"},
        BadRom{"Arm9SizeChanged", SIZE_MAX, 0x02C, "but bytes 0x000-0x15D give 0x"},
        BadRom{"CrcChanged", SIZE_MAX, 0x15E, "the header checksum at 0x15E"},
        BadRom{"HeaderOnly", 0x4000, SIZE_MAX,
               "ARM9 binary (ROM offset 0x00008000 at 0x020, size 64 at 0x02C) ends at "
               "0x00008040, past the file's 16384 bytes"},
        BadRom{"Arm7Cut", 0x9008, SIZE_MAX, "ARM7 binary (ROM offset 0x00009000 at 0x030"},
        BadRom{"BannerCut", 0x9400, SIZE_MAX, "its header says (at 0x080)"},
        BadRom{"LastByteCut", 0x9BFF, SIZE_MAX, "bytes are used, the file has 39935"},
        BadRom{"BannerTitleChanged", SIZE_MAX, 0x9200 + 0x240,
               "the checksum of its icon/title block (at 0x00009200, header field 0x068) at 0x002 "
               "over 0x020-0x83F is"},
        BadRom{"BannerCrcChanged", SIZE_MAX, 0x9202, "icon/title block (at 0x00009200"},
        BadRom{"BannerOneByteShort",
               0x9200 + 0x840 - 1,
               SIZE_MAX,
               "of version 0x0001 needs 2112 bytes, past the file's 39487",
               0x080,
               {0x3F, 0x9A, 0x00, 0x00}},
        BadRom{"BannerVersionChanged", SIZE_MAX, 0x9200,
               "is version 0x00FE, which no console knows"},
        BadRom{"CapacityOf32",
               SIZE_MAX,
               SIZE_MAX,
               "the capacity byte at 0x014 is 32, more than 15",
               0x014,
               {32}},
        BadRom{
            "CapacityOf255", SIZE_MAX, SIZE_MAX, "the capacity byte at 0x014 is 255", 0x014, {255}},
        BadRom{"CapacityOf16", SIZE_MAX, SIZE_MAX, "the capacity byte at 0x014 is 16", 0x014, {16}},
        BadRom{"Arm9OneByteIntoTheHeader",
               SIZE_MAX,
               SIZE_MAX,
               "ARM9 binary (ROM offset 0x000001FF at 0x020, size 64 at 0x02C) starts inside",
               0x020,
               {0xFF, 0x01, 0x00, 0x00}},
        BadRom{"Arm7OneBytePastTheFile",
               SIZE_MAX,
               SIZE_MAX,
               "ARM7 binary (ROM offset 0x00009000 at 0x030, size 3073 at 0x03C) ends at "
               "0x00009C01, past the file's 39936 bytes",
               0x03C,
               {0x01, 0x0C, 0x00, 0x00}},
        BadRom{"Arm9InTheHeader",
               SIZE_MAX,
               SIZE_MAX,
               "ARM9 binary (ROM offset 0x00000100 at 0x020, size 64 at 0x02C) starts inside the "
               "0x200-byte header",
               0x020,
               {0x00, 0x01, 0x00, 0x00}},
        BadRom{"Arm7Empty",
               SIZE_MAX,
               SIZE_MAX,
               "ARM7 binary (ROM offset 0x00009000 at 0x030, "
               "size 0 at 0x03C) is empty",
               0x03C,
               {0, 0, 0, 0}},
        BadRom{"BannerMisaligned",
               SIZE_MAX,
               SIZE_MAX,
               "icon/title block (at 0x00009201, header field 0x068) is not at a 0x200-aligned",
               0x068,
               {0x01, 0x92, 0x00, 0x00}}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary right after the header, and one that ends at the file's last byte, are whole.
TEST(RomValidation, TakesBinariesAtTheEdgesOfTheFile) {
    std::vector<uint8_t> rom = smallRom();
    // Moves the ARM9's offset to the first byte that is not header, the lowest that is not
    // refused; one less, 0x1FF, is the case Arm9OneByteIntoTheHeader.
    rewriteHeader(rom, rom::kArm9RomOffset, le32(rom::kSmallestHeader));
    // 0x9C00 - 0x9000 = 0xC00, one less than the refused 0xC01. The range now also covers the
    // icon/title block at 0x9200, which validate() accepts.
    rewriteHeader(rom, rom::kArm7Size,
                  le32(uint32_t(rom.size() - 0x9000))); // from the ARM7's 0x9000
    // Confirms that both fields hold the edge values; otherwise the check below could pass on a
    // ROM that tests nothing new.
    ASSERT_EQ(rom::read32(rom, rom::kArm9RomOffset), rom::kSmallestHeader);
    ASSERT_EQ(rom::read32(rom, rom::kArm7RomOffset) + rom::read32(rom, rom::kArm7Size), rom.size());
    EXPECT_NO_THROW(rom::validate(rom));
}

// The capacity byte tells the size of the card: every value validate() accepts is described.
TEST(RomInfo, DescribesEveryCapacityItAccepts) {
    std::vector<uint8_t> rom = smallRom();
    // The smallest value, one in the middle and the largest. The size is 128 KB shifted left by n:
    // 0 gives 128 KB and 9 gives 65536 KB. The same ROM is reused, its checksum renewed each
    // round.
    for (uint8_t n : {uint8_t(0), uint8_t(9), rom::kLargestCapacity}) {
        rewriteHeader(rom, rom::kCapacity, {n});
        ASSERT_NO_THROW(rom::validate(rom));
        EXPECT_NE(describeRom(rom).find("capacity:       " + std::to_string(uint64_t(128) << n) +
                                        " KB\n"),
                  std::string::npos)
            << describeRom(rom);
    }
}

// Another packer's ROM whose header a console could not start from: --info says so, and why, of
// each binary; of a ROM that can start, nothing.
TEST(RomInfo, SaysWhereAConsoleCouldNotStartABinary) {
    const std::vector<uint8_t> good = smallRom();
    // The opposite case first: a plain ROM must not carry the warning, or finding it below would
    // prove little.
    EXPECT_EQ(describeRom(good).find("cannot start"), std::string::npos) << describeRom(good);
    // One 32-bit header field to overwrite and a part of the text describeRom() must then give.
    struct Case {
        size_t field;
        uint32_t value;
        const char* said;
    };
    // Values just outside what works: the entry 0x02000040 is the first byte after 64 bytes loaded
    // at 0x02000000, and 0x037F7FFC lies 4 bytes below the ARM7's load address. In the first case
    // the entry lies outside the moved binary too, but the expected reason is the place in memory.
    for (const Case& c :
         {Case{rom::kArm9RamAddress, 0,
               "ARM9:           ROM 0x00008000, 64 bytes loaded at "
               "0x00000000, entry 0x02000000; a console cannot start it: "
               "it (64 bytes at 0x00000000-0x00000040) does not fit"},
          Case{rom::kArm9RamAddress, 0x04000000, "cannot start it: it (64 bytes at 0x04000000"},
          Case{rom::kArm9Entry, 0x02000040, "cannot start it: it: entry 0x02000040 lies outside"},
          Case{rom::kArm7RamAddress, 0x03810000, "cannot start it: it (64 bytes at 0x03810000"},
          Case{rom::kArm7Entry, 0x037F7FFC,
               "cannot start it: it: entry 0x037F7FFC lies outside"}}) {
        std::vector<uint8_t> rom = good;
        rewriteHeader(rom, c.field, le32(c.value));
        // These ROMs are accepted on purpose: validate() checks that the file is whole, while
        // whether a console could start it is only reported by describeRom().
        ASSERT_NO_THROW(rom::validate(rom));
        EXPECT_NE(describeRom(rom).find(c.said), std::string::npos) << describeRom(rom);
    }
}

// The capacity byte at each power-of-two boundary: a ROM of exactly 128 KB << n fits a card of
// that size, one 0x200 bytes larger needs the next.
TEST(PackedRom, CapacityAtEachBoundary) {
    for (uint8_t n : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        // Size of the card for capacity n; 256 KB, or 0x40000, for n = 1.
        const uint32_t card = uint32_t(128 * 1024) << n;
        // The ARM9 ends where the ARM7's 0x1000-aligned place is card - 0x1000; the ARM7's size
        // then puts the 0xA00-byte icon/title block's end 0x200 before, at, or after the card's.
        const ProgramImage arm9{std::vector<uint8_t>(card - 0x9000, 1), 0x02000000, 0x02000000};
        // The cast of n + 1 is needed: the sum is an int, and the tuples in the list must all have
        // the same type for the loop to compile.
        for (auto [arm7Size, used, capacity] :
             {std::tuple{0x400u, card - 0x200, n}, std::tuple{0x600u, card, n},
              std::tuple{0x800u, card + 0x200, uint8_t(n + 1)}}) {
            const ProgramImage arm7{std::vector<uint8_t>(arm7Size, 2), 0x037F8000, 0x037F8000};
            const std::vector<uint8_t> rom = rom::build(arm9, arm7, "X");
            // Checked before the capacity, and fatally: if the layout rules change, the sizes
            // chosen above no longer hit the boundary, and the capacity check would say nothing
            // about it.
            ASSERT_EQ(rom::read32(rom, rom::kTotalUsedSize), used) << "the layout this case needs";
            EXPECT_EQ(rom[rom::kCapacity], capacity) << used << " bytes used";
        }
    }
}

// CRC-16 as the console computes it (polynomial 0xA001 reflected, start 0xFFFF), bit by bit: an
// independent check of the packer's table-driven one and of the ranges it is given.
uint16_t crcBitByBit(const std::vector<uint8_t>& bytes, size_t start, size_t end) {
    // Covers start up to but not including end, so callers with an inclusive last offset pass last
    // + 1.
    uint16_t crc = 0xFFFF;
    for (size_t i = start; i < end; ++i) {
        crc ^= bytes[i];
        // Each round shifts one bit out at the low end and applies the polynomial if that bit was
        // 1, which is the reflected form of the CRC.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Every version of the icon/title block a console knows, each with its own CRCs over the
// console's own ranges (GBATEK): read by --info with its titles, refused where a CRC is wrong.
TEST(RomInfo, ReadsEveryIconTitleVersionAConsoleKnows) {
    std::vector<uint8_t> rom = smallRom();
    const size_t block = rom::read32(rom, rom::kBannerOffset);
    // Ours, version 1: its CRC covers 0x020 to 0x83F, both included.
    EXPECT_EQ(rom::read16(rom, block + 2), crcBitByBit(rom, block + 0x20, block + 0x840));
    // One version of the block: its size in bytes, the checksums it carries and the language of
    // the last title describeRom() must list.
    struct Case {
        uint16_t version;
        size_t size;
        // Offsets are relative to the block and last is inclusive. The final entry must be the one
        // whose range reaches the block's end, since the damage test below takes it with back().
        std::vector<std::tuple<size_t, size_t, size_t>> crcs; // field, first, last
        const char* lastLanguage;
    };
    const Case cases[] = {
        {2, 0x940, {{2, 0x20, 0x83F}, {4, 0x20, 0x93F}}, "Chinese"},
        {3, 0xA40, {{2, 0x20, 0x83F}, {4, 0x20, 0x93F}, {6, 0x20, 0xA3F}}, "Korean"},
        {0x103,
         0x23C0,
         {{2, 0x20, 0x83F}, {4, 0x20, 0x93F}, {6, 0x20, 0xA3F}, {8, 0x1240, 0x23BF}},
         "Korean"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> v = rom;
        // Grows the file if the block needs it and never shrinks it: version 2 ends at 0x9B40,
        // inside the present 0x9C00, while 0x103 ends at 0xB5C0. The used size in the header stays
        // 0x9C00, so validate() must accept a file longer than that.
        v.resize(std::max(v.size(), block + c.size), 0);
        v[block] = uint8_t(c.version);
        v[block + 1] = uint8_t(c.version >> 8);
        // A title in each added language, and a byte in the animated icon's bitmaps.
        for (size_t slot : {size_t(0x840), size_t(0x940)})
            if (slot < c.size)
                v[block + slot] = 'Z';
        // True just for 0x103, whose extra data begins at 0x1240; a non-zero byte there gives its
        // fourth checksum something to cover besides zeros.
        if (c.size > 0x1240)
            v[block + 0x1300] = 0x5A;
        // Writes each checksum low byte first. The fields lie below 0x20 and the ranges start at
        // 0x20 or later, so storing one does not change another and their order does not matter.
        // It must run after the titles and bitmap byte are in place.
        auto seal = [&](std::vector<uint8_t>& bytes) {
            for (auto [field, first, last] : c.crcs) {
                const uint16_t crc = crcBitByBit(bytes, block + first, block + last + 1);
                bytes[block + field] = uint8_t(crc);
                bytes[block + field + 1] = uint8_t(crc >> 8);
            }
        };
        seal(v);
        ASSERT_NO_THROW(rom::validate(v)) << "version " << c.version;
        const std::string info = describeRom(v);
        EXPECT_NE(info.find(std::string(c.lastLanguage) + ":"), std::string::npos) << info;
        // The version is expected as four hex digits: "0x000" plus the digit gives 0x0002 or
        // 0x0003, and 0x0103 is written out.
        EXPECT_NE(info.find(std::string("version ") + (c.version == 0x103 ? "0x0103" : "0x000") +
                            (c.version == 0x103 ? "" : std::to_string(c.version))),
                  std::string::npos)
            << info;
        // A byte changed in the range only the version's last CRC covers: refused by that CRC.
        const auto [field, first, last] = c.crcs.back();
        std::vector<uint8_t> broken = v;
        // The byte before the last one lies beyond the ranges of the other checksums: for version
        // 2 it is 0x93E, while the first range ends at 0x83F. So the earlier checksums still
        // match, and the message has to name the last one's field.
        broken[block + last - 1] ^= 0xFF;
        try {
            rom::validate(broken);
            ADD_FAILURE() << "version " << c.version << ": a damaged block accepted";
        } catch (const PackError& e) {
            char where[16];
            // The field's offset inside the block as three hex digits, so field 4 is looked for as
            // "at 0x004".
            std::snprintf(where, sizeof where, "at 0x%03zX", field);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
        (void)first;
        // Cut one byte short of its version's size: refused for that, before any CRC is read.
        std::vector<uint8_t> cut(v.begin(), v.begin() + long(block + c.size - 1));
        // Brings the used size down to the cut file. For version 2 the cut leaves 0x9B3F bytes,
        // less than the 0x9C00 in the header, and validate() could refuse the file for that
        // instead of for the short block.
        rewriteHeader(cut, rom::kTotalUsedSize, le32(uint32_t(cut.size())));
        try {
            rom::validate(cut);
            ADD_FAILURE() << "version " << c.version << ": a block one byte short accepted";
        } catch (const PackError& e) {
            // The size is expected in decimal: 0x940 appears as "needs 2368 bytes".
            EXPECT_NE(std::string(e.what()).find("needs " + std::to_string(c.size) + " bytes"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(PackInput, TakesPathsWithSpacesAndRefusesFoldersAndHostileTitles) {
    TempDir dir;
    writeFile(dir.file("arm 9.bin"), kCode);
    writeFile(dir.file("arm 7.bin"), kCode);
    // The arguments are passed as a list, so a path with a space stays one argument without
    // quoting.
    ProcessResult r = runProcess({kPack, "--arm9", dir.file("arm 9.bin"), "--arm7",
                                  dir.file("arm 7.bin"), "-o", dir.file("my rom.nds")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NO_THROW(rom::validate(readRegularFile(dir.file("my rom.nds"), "ROM")));

    r = runProcess(
        {kPack, "--arm9", dir.path(), "--arm7", dir.file("arm 7.bin"), "-o", dir.file("x")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    // A title far beyond the 12-character limit, and one of allowed length with a line break in
    // it, which is not a printable character.
    for (const std::string& title : {std::string(10000, 'A'), std::string("A\nB")}) {
        r = runProcess({kPack, "--arm9", dir.file("arm 9.bin"), "--arm7", dir.file("arm 7.bin"),
                        "-o", dir.file("t.nds"), "--title", title});
        EXPECT_EQ(r.exitCode, 1) << title;
    }
    // Text that a shell would act on is only text here: it lands in the header as it stands.
    r = runProcess({kPack, "--arm9", dir.file("arm 9.bin"), "--arm7", dir.file("arm 7.bin"), "-o",
                    dir.file("t.nds"), "--title", "$(rm -rf /)"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> title = readRegularFile(dir.file("t.nds"), "ROM");
    // Eleven characters and a zero to fill the field. The letters are capitals as in any title;
    // the other characters are unchanged.
    EXPECT_EQ(std::string(title.begin(), title.begin() + 12), std::string("$(RM -RF /)\0", 12));
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    // The output x is not in the list, so the run refused for its folder input left nothing
    // behind. The t.nds here is that of the last run, which succeeded.
    EXPECT_EQ(left, (std::vector<std::string>{"arm 7.bin", "arm 9.bin", "my rom.nds", "t.nds"}));
}

} // namespace
