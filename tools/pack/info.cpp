/*
 * Turns a ROM's bytes into a printable report, one labelled line per fact. describeRom reads the
 * header at fixed offsets, then follows the header's banner offset to the icon and titles. The
 * reads here have no bounds checks of their own, so the bytes must have passed rom::validate
 * first, as main.cpp's info sees to. Strings taken from the ROM are escaped before they join the
 * report.
 */
#include "pack/info.h"
#include "common/hex.h"
#include "common/terminal_text.h"
#include "pack/rom.h"
#include <algorithm>

namespace {

// Label and colon are padded to 16 columns so the values line up: "title:" gets ten spaces. A
// label of 16 characters or more would lose its end or its gap.
std::string field(const char* name, const std::string& value) {
    std::string line = std::string(name) + ":";
    line.resize(16, ' ');
    return line + value + "\n";
}

// The ROM's bytes are anyone's: shown with control characters and non-UTF-8 bytes escaped.
std::string text(const std::vector<uint8_t>& rom, size_t at, size_t length) {
    // Stops at the first zero byte or after length bytes, so a title that fills its whole field
    // needs no terminator.
    std::string s;
    for (size_t i = 0; i < length && rom[at + i]; ++i)
        s += char(rom[at + i]);
    return escapeForTerminal(s);
}

// What the header says of a binary, and, where a console could not start it from there, why.
std::string binary(const std::vector<uint8_t>& rom, size_t offset, size_t entry, size_t ram,
                   size_t size, const std::vector<rom::LoadArea>& areas) {
    // offset, entry, ram and size are positions of header fields, not the values; read32 fetches
    // each. The reason comes back with its own leading space or colon, so it is joined straight
    // onto "it" below.
    const std::string why = rom::whyCannotStart(rom::read32(rom, ram), rom::read32(rom, size),
                                                rom::read32(rom, entry), areas);
    return "ROM " + hex(rom::read32(rom, offset)) + ", " + std::to_string(rom::read32(rom, size)) +
           " bytes loaded at " + hex(rom::read32(rom, ram)) + ", entry " +
           hex(rom::read32(rom, entry)) +
           (why.empty() ? "" : "; a console cannot start it: it" + why);
}

// "title / subtitle / maker".
std::string lines(const std::u16string& title) {
    std::string out = banner::utf8Of(title);
    // The replacement holds no newline, so searching again from the same place moves on and the
    // loop ends.
    for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at))
        out.replace(at, 1, " / ");
    return escapeForTerminal(out);
}

} // namespace

std::string describeRom(const std::vector<uint8_t>& rom) {
    const bool logo =
        std::any_of(rom.begin() + rom::kLogo, rom.begin() + rom::kLogo + rom::kLogoSize,
                    [](uint8_t b) { return b != 0; });
    std::string out;
    out += field("title", text(rom, rom::kTitle, rom::kTitleLength));
    out += field("game code", text(rom, rom::kGameCode, 4));
    out += field("maker code", text(rom, rom::kMakerCode, 2));
    // The byte is a shift count: 3 gives 128 << 3, or 1024 KB. validate caps it, which keeps the
    // shift within 64 bits.
    out += field("capacity", std::to_string(uint64_t(128) << rom[rom::kCapacity]) + " KB");
    out += field("ARM9", binary(rom, rom::kArm9RomOffset, rom::kArm9Entry, rom::kArm9RamAddress,
                                rom::kArm9Size, {rom::kArm9Area}));
    out += field("ARM7", binary(rom, rom::kArm7RomOffset, rom::kArm7Entry, rom::kArm7RamAddress,
                                rom::kArm7Size, {rom::kArm7MainRam, rom::kArm7Wram}));
    out += field("card control", hex(rom::read32(rom, rom::kCardControlNormal)) + " normal, " +
                                     hex(rom::read32(rom, rom::kCardControlKey1)) + " KEY1");
    out += field("secure area", "CRC " + hex(rom::read16(rom, rom::kSecureAreaCrc), 4) +
                                    ", delay " + hex(rom::read16(rom, rom::kSecureAreaDelay), 4));
    out += field("total used", std::to_string(rom::read32(rom, rom::kTotalUsedSize)) + " bytes");
    out += field("header size", std::to_string(rom::read32(rom, rom::kHeaderSizeField)) + " bytes");
    out += field("logo", logo ? "supplied" : "none (156 zero bytes)");
    out += field("header CRC", hex(rom::read16(rom, rom::kHeaderCrc), 4));
    const uint32_t block = rom::read32(rom, rom::kBannerOffset);
    if (!block)
        return out + field("icon/title", "none");
    // The result is dereferenced with no null check, so the block's version must be one versionAt
    // knows.
    const banner::Version& version = *banner::versionAt(rom, block);
    std::string crcs;
    // Checksum positions are relative to the banner block, hence block + c.field.
    for (const banner::Checksum& c : version.checksums)
        crcs += (crcs.empty() ? "" : ", ") + hex(rom::read16(rom, block + c.field), 4);
    out += field("icon/title", "at " + hex(block) + ", version " + hex(version.number, 4) + ", " +
                                   std::to_string(version.size) + " bytes, CRC " + crcs);
    // The version decides how many titles the block holds; reading further languages would run
    // past them.
    for (int language = 0; language < version.titles; ++language)
        out +=
            field(banner::kLanguageNames[language], lines(banner::titleOf(rom, block, language)));
    return out;
}
