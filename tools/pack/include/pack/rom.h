#pragma once
// The ROM file: a 0x4000-byte header, then the ARM9 and ARM7 binaries at offsets of 0x8000 or
// more aligned to 0x1000 (below 0x8000 the console takes an ARM9 binary for an encrypted secure
// area), then the icon/title block. The console maker's logo is not ours to ship: its 156 bytes
// stay zero unless a user supplies them.
#include "nds/memory_map.h"
#include "pack/banner.h"
#include "pack/program_image.h"
#include <cstdint>
#include <string>
#include <vector>

namespace rom {

inline constexpr uint32_t kHeaderSize = 0x4000;
// The header proper; other packers put the ARM9 right after it (ours leaves the secure area).
inline constexpr uint32_t kSmallestHeader = 0x200;
inline constexpr uint32_t kFirstBinaryOffset = 0x8000;
inline constexpr uint32_t kBinaryAlignment = 0x1000;

// Header fields
inline constexpr size_t kTitle = 0x000; // 12 bytes, upper-case ASCII
inline constexpr size_t kTitleLength = 12;
inline constexpr size_t kGameCode = 0x00C;  // 4 bytes
inline constexpr size_t kMakerCode = 0x010; // 2 bytes
inline constexpr size_t kUnitCode = 0x012;
inline constexpr size_t kCapacity = 0x014;      // ROM size = 128 KB << n
inline constexpr uint8_t kLargestCapacity = 15; // 4 GB, more than any card holds
inline constexpr size_t kArm9RomOffset = 0x020;
inline constexpr size_t kArm9Entry = 0x024;
inline constexpr size_t kArm9RamAddress = 0x028;
inline constexpr size_t kArm9Size = 0x02C;
inline constexpr size_t kArm7RomOffset = 0x030;
inline constexpr size_t kArm7Entry = 0x034;
inline constexpr size_t kArm7RamAddress = 0x038;
inline constexpr size_t kArm7Size = 0x03C;
inline constexpr size_t kCardControlNormal = 0x060; // card control for normal commands
inline constexpr size_t kCardControlKey1 = 0x064;   // and for KEY1 commands
inline constexpr size_t kBannerOffset = 0x068;      // the icon/title block, 0 for none
inline constexpr size_t kSecureAreaCrc = 0x06C;     // over [ARM9 ROM offset, 0x8000)
inline constexpr size_t kSecureAreaDelay = 0x06E;
inline constexpr size_t kTotalUsedSize = 0x080;
inline constexpr size_t kHeaderSizeField = 0x084;
inline constexpr size_t kLogo = 0x0C0;
inline constexpr size_t kLogoSize = 156;
inline constexpr size_t kLogoCrc = 0x15C;   // over the logo
inline constexpr size_t kHeaderCrc = 0x15E; // over 0x000-0x15D

inline constexpr uint16_t kLogoCrcValue = 0xCF56;
// What well-formed homebrew carries.
inline constexpr uint32_t kCardControlNormalValue = 0x00586000;
inline constexpr uint32_t kCardControlKey1Value = 0x001808F8;
inline constexpr uint16_t kSecureAreaDelayValue = 0x051E; // 10 ms
inline constexpr char kHomebrewGameCode[] = "####";
inline constexpr char kMakerCodeValue[] = "00";

struct LoadArea {
    uint32_t start, end; // end exclusive
};
inline constexpr LoadArea kArm9Area{MAIN_RAM_BASE, MAIN_RAM_LOAD_END};
inline constexpr LoadArea kArm7MainRam{MAIN_RAM_BASE, MAIN_RAM_LOAD_END};
inline constexpr LoadArea kArm7Wram{ARM7_WRAM_BASE, ARM7_WRAM_LOAD_END};

// Why a binary of size bytes loaded at load, entered at entry, cannot start in any of areas
// (" (its span) does not fit its load area ...", ": entry ... lies outside ..."), or "".
std::string whyCannotStart(uint32_t load, uint64_t size, uint32_t entry,
                           const std::vector<LoadArea>& areas);

struct Contents {
    std::string title = "VEXLO"; // the header's: printable ASCII, at most 12, raised to capitals
    std::string gameCode = kHomebrewGameCode; // 4 capitals or digits, or homebrew's "####"
    std::u16string bannerTitle = banner::titleFromUtf8(banner::kDefaultTitle);
    banner::Icon icon;         // blank unless given
    std::vector<uint8_t> logo; // none, or kLogoSize bytes a user supplied (see checkLogo)
};

// Throws PackError for a binary that does not fit its area, an entry outside the binary, a title
// that is not printable ASCII of at most 12 characters, or a logo checkLogo refuses.
std::vector<uint8_t> build(const ProgramImage& arm9, const ProgramImage& arm7,
                           const Contents& contents);
inline std::vector<uint8_t> build(const ProgramImage& arm9, const ProgramImage& arm7,
                                  const std::string& title) {
    Contents contents;
    contents.title = title;
    return build(arm9, arm7, contents);
}

// Refuses anything but kLogoSize bytes whose CRC is kLogoCrcValue, the one value the console's
// BIOS accepts. The bytes are the user's: the packer never makes them.
void checkLogo(const std::vector<uint8_t>& logo);

// Checks that file is a ROM as build() writes them: a whole header with its CRC, both binaries
// inside the file, and an icon/title block (if any) whole with its CRC. Throws PackError saying
// what is wrong.
void validate(const std::vector<uint8_t>& file);

uint32_t read32(const std::vector<uint8_t>& rom, size_t offset);
uint16_t read16(const std::vector<uint8_t>& rom, size_t offset);

} // namespace rom
