/*
 * Lays out a ROM image from two programs and checks the structure of an existing one. build
 * refuses bad input first, then places the header, ARM9 binary, ARM7 binary and banner in that
 * order, and sums the header once its fields are set. validate goes the other way, proving sizes
 * and offsets so that later readers can index the bytes. whyCannotStart serves both build and the
 * --info report, so the two judge a program's placement by the same rule. Refusals are thrown as
 * PackError.
 */
#include "pack/rom.h"
#include "common/hex.h"
#include "pack/crc16.h"
#include <algorithm>
#include <cstdio>
#include <tuple>

namespace rom {

namespace {

// The memories a processor has, where a program's zeroed memory may lie.
const std::vector<LoadArea> kArm9Memories{{MAIN_RAM_BASE, MAIN_RAM_BASE + MAIN_RAM_SIZE},
                                          {ITCM_BASE, ITCM_BASE + ITCM_SIZE},
                                          {DTCM_BASE, DTCM_BASE + DTCM_SIZE}};
const std::vector<LoadArea> kArm7Memories{{MAIN_RAM_BASE, MAIN_RAM_BASE + MAIN_RAM_SIZE},
                                          {ARM7_WRAM_BASE, ARM7_WRAM_TOP}};

// Names the program in messages, with its source when it has one.
std::string labelOf(const ProgramImage& p, const std::string& kind) {
    return p.source.empty() ? kind : kind + " " + p.source;
}

std::string span(LoadArea a) {
    return hex(a.start) + "-" + hex(a.end);
}

// Takes 64-bit bounds because a range may end at the very top of the address space: an end of 2^32
// cast to 32 bits would print as 0.
std::string span(uint64_t start, uint64_t end) {
    return hex(uint32_t(start)) + "-" +
           (end >> 32 ? std::string("0x100000000") : hex(uint32_t(end)));
}

// Whether [start, end) lies wholly within one of areas.
bool withinOne(uint64_t start, uint64_t end, const std::vector<LoadArea>& areas) {
    // Ends are exclusive, so a range may finish exactly where its area does. One that straddles
    // two areas fails even if they touch, since a single area must hold it all.
    return std::any_of(areas.begin(), areas.end(),
                       [&](LoadArea a) { return start >= a.start && end <= a.end; });
}

// The areas' spans, joined by between.
std::string spans(const std::vector<LoadArea>& areas, const char* between) {
    std::string out;
    for (LoadArea a : areas)
        out += (out.empty() ? "" : between) + span(a);
    return out;
}

void checkPlacement(const ProgramImage& p, const std::string& kind,
                    const std::vector<LoadArea>& areas) {
    // The reason starts with its own space or colon, so it follows the label directly.
    const std::string why = whyCannotStart(p.load, p.bytes.size(), p.entry, areas);
    if (!why.empty())
        throw PackError(labelOf(p, kind) + why);
}

// What each program claims of the memory both processors see: its loaded bytes and its zeroed
// memory must stay within main RAM where they begin in it, and neither program may claim what the
// other does (the second to load, or to start, would overwrite the first).
void checkTogether(const ProgramImage& arm9, const ProgramImage& arm7) {
    // A half-open range of addresses, with the words that name it in a message.
    struct Claim {
        uint64_t start, end;
        std::string what;
    };
    auto claims = [](const ProgramImage& p, const std::string& kind,
                     const std::vector<LoadArea>& memories) {
        const std::string label = labelOf(p, kind);
        // The loaded bytes are not tested against the memories here: checkPlacement, which build
        // calls first, has already held them to the stricter load areas.
        std::vector<Claim> out{{p.load, uint64_t(p.load) + p.bytes.size(), label}};
        for (const ZeroedSpan& z : p.zeroed) {
            // Wholly within one memory its processor has: past one's end lies a mirror of
            // another, or nothing.
            if (!withinOne(z.start, z.end, memories))
                throw PackError(label + ": its zeroed memory " + span(z.start, z.end) +
                                " does not lie within a memory its processor has (" +
                                spans(memories, ", ") + ")");
            out.push_back({z.start, z.end, label + "'s zeroed memory"});
        }
        return out;
    };
    // Each ARM9 claim is compared with each ARM7 claim; a program's claims are not compared with
    // one another. Because ends are exclusive, a range ending at 0x02001000 and one starting there
    // do not overlap.
    for (const Claim& a : claims(arm9, "ARM9 binary", kArm9Memories))
        for (const Claim& b : claims(arm7, "ARM7 binary", kArm7Memories))
            if (a.start < b.end && b.start < a.end)
                throw PackError(a.what + " (" + span(a.start, a.end) + ") and " + b.what + " (" +
                                span(b.start, b.end) +
                                ") overlap: the one would overwrite the other");
}

// Rounds up to a multiple of alignment and leaves exact multiples alone: 0x8001 with an alignment
// of 0x200 gives 0x8200, and 0x8200 stays. The sum is done in 64 bits and narrowed only at the
// end.
uint32_t alignUp(uint64_t v, uint32_t alignment = kBinaryAlignment) {
    return uint32_t((v + alignment - 1) / alignment * alignment);
}

// Least significant byte first, whatever the host's byte order: 0x12345678 is stored as 78 56 34
// 12. The caller must have sized rom to hold all four bytes.
void put32(std::vector<uint8_t>& rom, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        rom[offset + i] = uint8_t(v >> (8 * i));
}

void put16(std::vector<uint8_t>& rom, size_t offset, uint16_t v) {
    rom[offset] = uint8_t(v);
    rom[offset + 1] = uint8_t(v >> 8);
}

// Returns the title in capitals, unpadded; build's zero-filled image supplies the rest of the
// field.
std::string headerTitle(const std::string& title) {
    if (title.size() > kTitleLength)
        throw PackError("title '" + title + "' is longer than 12 characters");
    std::string upper;
    for (char c : title) {
        // Bytes of 0x80 and above are refused whether char is signed or not: they compare as
        // negative in one case and above 0x7E in the other.
        if (c < 0x20 || c > 0x7E)
            throw PackError("title may hold printable ASCII only");
        upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return upper;
}

// A menu and a card loader show the code as it is: capitals and digits, as every cartridge's, or
// the homebrew convention of "####".
void checkGameCode(const std::string& code) {
    const bool homebrew = code == kHomebrewGameCode;
    // The length matters beyond looks: build copies four characters from the code without checking
    // again.
    bool plain = code.size() == 4;
    for (char c : code)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!homebrew && !plain)
        throw PackError("game code '" + code + "' is not 4 capitals or digits (or ####)");
}

} // namespace

// Returns an empty string when a console could start the program, otherwise the rest of a sentence
// whose subject the caller supplies. Being a returned reason and not an exception, it lets --info
// report a ROM that build would refuse.
std::string whyCannotStart(uint32_t load, uint64_t size, uint32_t entry,
                           const std::vector<LoadArea>& areas) {
    // Added in 64 bits, so a size read from a ROM cannot wrap the end round to a low address that
    // seems to fit.
    const uint64_t end = uint64_t(load) + size;
    if (!withinOne(load, end, areas))
        return " (" + std::to_string(size) + " bytes at " + span(load, end) +
               ") does not fit its load area " + spans(areas, " or ");
    // The entry must be a loaded byte: for 0x100 bytes at 0x02000000, 0x020000FC passes and
    // 0x02000100 does not. With a size of 0 no entry passes.
    if (entry < load || entry >= end)
        return ": entry " + hex(entry) + " lies outside the loaded binary " + span(load, end);
    return "";
}

uint32_t read32(const std::vector<uint8_t>& rom, size_t offset) {
    // Each byte is widened before shifting; a plain uint8_t promotes to int, where a top byte of
    // 0x80 or more shifted by 24 would reach the sign bit. The offset is not checked, so the
    // caller must know that four bytes are there.
    return uint32_t(rom[offset]) | uint32_t(rom[offset + 1]) << 8 |
           uint32_t(rom[offset + 2]) << 16 | uint32_t(rom[offset + 3]) << 24;
}

uint16_t read16(const std::vector<uint8_t>& rom, size_t offset) {
    return uint16_t(rom[offset] | rom[offset + 1] << 8);
}

// Accepts only bytes of the exact length whose CRC equals the constant that build writes to the
// header.
void checkLogo(const std::vector<uint8_t>& logo) {
    if (logo.size() != kLogoSize)
        throw PackError("the logo is " + std::to_string(logo.size()) + " bytes, not " +
                        std::to_string(kLogoSize));
    const uint16_t crc = crc16Modbus(logo.data(), logo.size());
    if (crc != kLogoCrcValue)
        throw PackError("the logo's CRC is " + hex(crc, 4) + ", not " + hex(kLogoCrcValue, 4) +
                        ": these are not the bytes the console checks");
}

void validate(const std::vector<uint8_t>& file) {
    // Comes before every read: once the file is known to reach past the checksum, the header
    // fields below can be read without further bounds checks.
    if (file.size() < kHeaderCrc + 2)
        throw PackError("not a ROM: " + std::to_string(file.size()) + " bytes is shorter than a " +
                        std::to_string(kHeaderCrc + 2) + "-byte header");
    // The sum covers the bytes before the checksum field and not the field itself.
    const uint16_t crc = crc16Modbus(file.data(), kHeaderCrc);
    if (read16(file, kHeaderCrc) != crc)
        throw PackError("not a ROM: the header checksum at " + hex(kHeaderCrc, 3) + " is " +
                        hex(read16(file, kHeaderCrc), 4) + ", but bytes 0x000-0x15D give " +
                        hex(crc, 4));
    // describeRom shifts by this byte, so an unbounded value must not get through.
    if (file[kCapacity] > kLargestCapacity)
        throw PackError("damaged ROM: the capacity byte at " + hex(kCapacity, 3) + " is " +
                        std::to_string(file[kCapacity]) + ", more than " +
                        std::to_string(kLargestCapacity) + " (128 KB << " +
                        std::to_string(kLargestCapacity) + " is 4 GB)");
    for (auto [offset, size, label] : {std::tuple{kArm9RomOffset, kArm9Size, "ARM9"},
                                       std::tuple{kArm7RomOffset, kArm7Size, "ARM7"}}) {
        // Held in 64 bits so that start + length cannot wrap: offset 0xFFFFFFFF with size 2 gives
        // 0x100000001, which in 32 bits would be 1 and pass as inside the file.
        const uint64_t start = read32(file, offset), length = read32(file, size);
        const std::string fields = std::string("its ") + label + " binary (ROM offset " +
                                   hex(start) + " at " + hex(offset, 3) + ", size " +
                                   std::to_string(length) + " at " + hex(size, 3) + ")";
        if (length == 0)
            throw PackError("damaged ROM: " + fields + " is empty");
        if (start < kSmallestHeader)
            throw PackError("damaged ROM: " + fields + " starts inside the " +
                            hex(kSmallestHeader, 3) + "-byte header");
        if (start + length > file.size())
            throw PackError("not a whole ROM: " + fields + " ends at " + hex(start + length) +
                            ", past the file's " + std::to_string(file.size()) + " bytes");
    }
    // Only a file shorter than its stated size is refused; extra bytes after the used part are
    // accepted.
    if (read32(file, kTotalUsedSize) > file.size())
        throw PackError("not a whole ROM: its header says (at " + hex(kTotalUsedSize, 3) + ") " +
                        std::to_string(read32(file, kTotalUsedSize)) +
                        " bytes are used, the file has " + std::to_string(file.size()));
    // An offset of zero means the ROM has no banner, which is allowed; any other is handed on for
    // the block itself to be checked.
    if (const uint32_t banner = read32(file, kBannerOffset))
        banner::validate(file, banner);
}

std::vector<uint8_t> build(const ProgramImage& arm9, const ProgramImage& arm7,
                           const Contents& contents) {
    // The title, code, logo and placement checks all run before any offset is worked out, so the
    // layout below can take non-empty programs and a four-character code as given.
    const std::string name = headerTitle(contents.title);
    checkGameCode(contents.gameCode);
    if (!contents.logo.empty())
        checkLogo(contents.logo);
    if (arm9.bytes.empty())
        throw PackError("the ARM9 binary is empty");
    if (arm7.bytes.empty())
        throw PackError("the ARM7 binary is empty");
    checkPlacement(arm9, "ARM9 binary", {kArm9Area});
    checkPlacement(arm7, "ARM7 binary", {kArm7MainRam, kArm7Wram});
    checkTogether(arm9, arm7);

    const uint32_t arm9Offset = kFirstBinaryOffset;
    // Each part starts at the first aligned offset after the one before it, so the offsets must be
    // computed in file order.
    const uint32_t arm7Offset = alignUp(uint64_t(arm9Offset) + arm9.bytes.size());
    const uint32_t bannerOffset =
        alignUp(uint64_t(arm7Offset) + arm7.bytes.size(), uint32_t(banner::kAlignment));
    const std::vector<uint8_t> block = banner::build(contents.icon, contents.bannerTitle);
    const uint32_t used = bannerOffset + uint32_t(block.size());
    // Zero-filled to its final size: the padding between parts, the tail of a short title and an
    // absent logo are simply never written.
    std::vector<uint8_t> out(used, 0);

    std::copy(name.begin(), name.end(), out.begin() + kTitle);
    std::copy_n(contents.gameCode.begin(), 4, out.begin() + kGameCode);
    std::copy_n(kMakerCodeValue, 2, out.begin() + kMakerCode);
    out[kUnitCode] = 0;
    // The smallest capacity that holds the image: for 300 KB, 128 and 256 are too small and 512 is
    // enough, so the byte is 2. An image of exactly 128 KB gives 0.
    uint8_t capacity = 0;
    while ((uint64_t(128 * 1024) << capacity) < used)
        ++capacity;
    out[kCapacity] = capacity;
    put32(out, kArm9RomOffset, arm9Offset);
    put32(out, kArm9Entry, arm9.entry);
    put32(out, kArm9RamAddress, arm9.load);
    put32(out, kArm9Size, uint32_t(arm9.bytes.size()));
    put32(out, kArm7RomOffset, arm7Offset);
    put32(out, kArm7Entry, arm7.entry);
    put32(out, kArm7RamAddress, arm7.load);
    put32(out, kArm7Size, uint32_t(arm7.bytes.size()));
    put32(out, kCardControlNormal, kCardControlNormalValue);
    put32(out, kCardControlKey1, kCardControlKey1Value);
    put32(out, kBannerOffset, bannerOffset);
    // The secure area runs from the ARM9 binary to 0x8000; ours starts there, so it is empty and
    // its CRC that of nothing, 0xFFFF.
    static_assert(kFirstBinaryOffset == 0x8000);
    put16(out, kSecureAreaCrc, crc16Modbus(out.data(), 0));
    put16(out, kSecureAreaDelay, kSecureAreaDelayValue);
    put32(out, kTotalUsedSize, used);
    put32(out, kHeaderSizeField, kHeaderSize);
    std::copy(contents.logo.begin(), contents.logo.end(), out.begin() + kLogo);
    // Written whether or not a logo was supplied; an empty logo makes the copy above do nothing.
    put16(out, kLogoCrc, kLogoCrcValue);
    // Has to follow every other header write, since it sums all the bytes before it. The binaries
    // and banner copied next start at 0x8000 or later and leave it valid.
    put16(out, kHeaderCrc, crc16Modbus(out.data(), kHeaderCrc));

    std::copy(arm9.bytes.begin(), arm9.bytes.end(), out.begin() + arm9Offset);
    std::copy(arm7.bytes.begin(), arm7.bytes.end(), out.begin() + arm7Offset);
    std::copy(block.begin(), block.end(), out.begin() + bannerOffset);
    return out;
}

} // namespace rom
