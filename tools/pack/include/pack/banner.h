#pragma once
// The icon/title block, version 1, that a menu shows for a ROM: a 32x32 16-colour icon and the
// title in six languages (Japanese, English, French, German, Italian, Spanish), each slot 128
// UTF-16 characters of up to three lines split by U+000A.
#include "pack/program_image.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace banner {

inline constexpr size_t kVersion = 0x000;
inline constexpr size_t kCrc = 0x002; // CRC-16 over kCrcStart..kCrcEnd
inline constexpr size_t kCrcStart = 0x020;
inline constexpr size_t kCrcEnd = 0x840; // exclusive
inline constexpr size_t kBitmap = 0x020; // 4x4 tiles of 8x8, 4 bits a pixel, low nibble left
inline constexpr size_t kPalette = 0x220;
inline constexpr size_t kTitles = 0x240;
inline constexpr size_t kTitleBytes = 0x100;
inline constexpr int kLanguages = 6;
inline constexpr size_t kTitleCharacters = 128;
inline constexpr size_t kSize = 0x840;
inline constexpr size_t kPaddedSize = 0xA00; // padded with 0xFF, as is customary
inline constexpr size_t kAlignment = 0x200;
inline constexpr int kIconSide = 32;

struct Icon {
    std::array<uint8_t, kIconSide * kIconSide> pixels{}; // palette indices, row-major
    std::array<uint16_t, 16> palette{};                  // 15-bit colours; entry 0 is transparent
};

inline constexpr char kDefaultTitle[] = "vexlo;Plain and anti-aliased line;L or R switches";

// "line1;line2;line3" in UTF-8 as a title slot's UTF-16 text, the lines split by U+000A. Throws
// PackError naming the line that does not fit: more than three lines, invalid UTF-8, a character
// outside the Basic Multilingual Plane or a control character, or more than 127 characters in
// all with the line breaks (a slot keeps room for its closing U+0000).
std::u16string titleFromUtf8(const std::string& text);
// A title slot's UTF-16 as UTF-8: surrogate pairs joined, a lone surrogate as U+FFFD.
std::string utf8Of(const std::u16string& text);

// The block, padded to kPaddedSize.
std::vector<uint8_t> build(const Icon& icon, const std::u16string& title);

// The versions of the block a console knows: each adds to the one before (version 2 a Chinese
// title, 3 a Korean one, 0x103 the DSi's animated icon) and checks what it adds with a CRC-16
// of its own, in the field at `field`, over [start, end).
struct Checksum {
    size_t field, start, end;
};
struct Version {
    uint16_t number;
    size_t size;
    int titles; // the languages it has a title for, in order from Japanese
    std::vector<Checksum> checksums;
};
const std::vector<Version>& versions();
// The version the block at offset says it is, or nullptr for one no console knows.
const Version* versionAt(const std::vector<uint8_t>& rom, size_t offset);
inline constexpr int kMostLanguages = 8;
inline constexpr const char* kLanguageNames[kMostLanguages] = {
    "Japanese", "English", "French", "German", "Italian", "Spanish", "Chinese", "Korean"};

// Checks the block at offset of a ROM: inside the file, of a version a console knows, every CRC
// that version has. Throws PackError.
void validate(const std::vector<uint8_t>& rom, size_t offset);

Icon iconOf(const std::vector<uint8_t>& rom, size_t offset);
// Language 0 to the version's titles - 1, the slot's text up to its first U+0000.
std::u16string titleOf(const std::vector<uint8_t>& rom, size_t offset, int language);

} // namespace banner
