/*
 * Packs an icon and a title into a ROM's icon/title block, and checks such a block and reads it
 * back. Packing runs titleFromUtf8, then build, which fills in pixels, palette and titles before
 * it sums them. Reading needs validate first, because iconOf and titleOf take the block's bounds
 * for granted. build and iconOf share nibbleOf, so both keep the same tile order, and validate
 * finds sizes and checksums through versionAt in the one table of versions().
 */
#include "pack/banner.h"
#include "common/hex.h"
#include "nds/io.h"
#include "pack/crc16.h"
#include <algorithm>

namespace banner {

namespace {

constexpr int kTileSide = 8;
constexpr int kTilesAcross = kIconSide / kTileSide;
constexpr int kTileBytes = kTileSide * kTileSide / 2;

std::string lineName(int line) {
    return "banner title line " + std::to_string(line);
}

// One code point from UTF-8 at text[i], advancing i. Throws for anything malformed.
char32_t decode(const std::string& text, size_t& i, int line) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut short by the end
    // of the text is refused below like any other malformed one.
    const auto byte = [&](size_t at) { return at < text.size() ? uint8_t(text[at]) : 0; };
    const uint8_t lead = byte(i);
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (length == 0)
        throw PackError(lineName(line) + " is not UTF-8");
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const uint8_t next = byte(i + size_t(k));
        if ((next & 0xC0) != 0x80)
            throw PackError(lineName(line) + " is not UTF-8");
        c = c << 6 | (next & 0x3F);
    }
    // The least value that needs each length, indexed by length: a longer spelling of a smaller
    // value is refused, as C0 80 for U+0000, and so are encoded surrogates.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF))
        throw PackError(lineName(line) + " is not UTF-8");
    i += size_t(length);
    return c;
}

void put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

uint16_t get16(const std::vector<uint8_t>& in, size_t at) {
    return uint16_t(in[at] | in[at + 1] << 8);
}

// Where pixel (x, y) of the icon lives in the bitmap, and whether in the high nibble.
size_t nibbleOf(int x, int y, bool& high) {
    const int tile = (y / kTileSide) * kTilesAcross + x / kTileSide;
    const int inTile = (y % kTileSide) * kTileSide + x % kTileSide;
    high = inTile % 2 == 1;
    return kBitmap + size_t(tile * kTileBytes + inTile / 2);
}

} // namespace

std::u16string titleFromUtf8(const std::string& text) {
    std::u16string title;
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        // i is at the start of a character here, and UTF-8 uses bytes below 0x80 for ASCII alone,
        // so this cannot match inside a longer sequence.
        if (text[i] == ';') {
            if (++line > 3)
                throw PackError("the banner title has more than three lines (title, subtitle, "
                                "maker), split by ';'");
            title += u'\n';
            ++i;
            continue;
        }
        const char32_t c = decode(text, i, line);
        // Past this check a character fits one UTF-16 unit, so the cast below loses nothing and
        // title.size() counts characters.
        if (c > 0xFFFF)
            throw PackError(lineName(line) + " holds a character beyond U+FFFF, which the "
                                             "console cannot show");
        // A newline typed in the text is refused here too, so U+000A enters the title through ';'
        // alone and the limit of three lines holds.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            throw PackError(lineName(line) + " holds a control character");
        title += char16_t(c);
    }
    // A title of exactly 128 is already too long, since the slot's last place is for the closing
    // zero.
    if (title.size() >= kTitleCharacters) {
        // The line in which the slot runs out.
        const size_t last = kTitleCharacters - 1;
        const int overflowing =
            1 + int(std::count(title.begin(), title.begin() + long(last), u'\n'));
        throw PackError(lineName(overflowing) +
                        " does not fit: the lines and their breaks come "
                        "to " +
                        std::to_string(title.size()) +
                        " UTF-16 characters, and a slot "
                        "holds " +
                        std::to_string(last));
    }
    return title;
}

std::string utf8Of(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool high = c >= 0xD800 && c < 0xDC00, low = c >= 0xDC00 && c < 0xE000;
        // Joins a pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // U+1F600. A high surrogate at the end of the text has no partner and falls to the next
        // branch.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
        else if (high || low)
            c = 0xFFFD; // a lone surrogate is no character: the replacement character stands in
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<uint8_t> build(const Icon& icon, const std::u16string& title) {
    std::vector<uint8_t> out(kPaddedSize, 0xFF);
    // Only the padding keeps 0xFF. The zeros in the block itself also close each title shorter
    // than its slot.
    std::fill(out.begin(), out.begin() + kSize, 0);
    put16(out, kVersion, 1);
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) {
            bool high;
            const size_t at = nibbleOf(x, y, high);
            const uint8_t index = icon.pixels[size_t(y * kIconSide + x)] & 0xF;
            // Two pixels share the byte, so the other one's nibble is kept; the mask on index
            // keeps a value above 15 from spilling into it.
            out[at] = uint8_t(high ? (out[at] & 0x0F) | index << 4 : (out[at] & 0xF0) | index);
        }
    for (size_t i = 0; i < icon.palette.size(); ++i)
        put16(out, kPalette + 2 * i, uint16_t(icon.palette[i] & RGB15_MASK));
    // One-language software repeats its text in every slot.
    for (int language = 0; language < kLanguages; ++language)
        for (size_t i = 0; i < title.size() && i < kTitleCharacters; ++i)
            put16(out, kTitles + size_t(language) * kTitleBytes + 2 * i, title[i]);
    // Has to come last: the sum covers the bitmap, the palette and all six titles.
    put16(out, kCrc, crc16Modbus(out.data() + kCrcStart, kCrcEnd - kCrcStart));
    return out;
}

const std::vector<Version>& versions() {
    // Built once and kept, so the pointers versionAt hands out stay good after it returns.
    static const std::vector<Version> all = [] {
        // Each entry is field, start, end. The Chinese and Korean sums start again at 0x020 and so
        // cover the earlier content too; the animated icon's covers its own range alone.
        const Checksum first{kCrc, kCrcStart, kCrcEnd}, chinese{0x004, 0x020, 0x940},
            korean{0x006, 0x020, 0xA40}, animated{0x008, 0x1240, 0x23C0};
        return std::vector<Version>{{1, kSize, 6, {first}},
                                    {2, 0x940, 7, {first, chinese}},
                                    {3, 0xA40, 8, {first, chinese, korean}},
                                    {0x103, 0x23C0, 8, {first, chinese, korean, animated}}};
    }();
    return all;
}

const Version* versionAt(const std::vector<uint8_t>& rom, size_t offset) {
    // The first test keeps the subtraction from wrapping round; the second leaves room for the two
    // bytes of the version number.
    if (offset > rom.size() || rom.size() - offset < 2)
        return nullptr;
    for (const Version& v : versions())
        if (get16(rom, offset + kVersion) == v.number)
            return &v;
    return nullptr;
}

void validate(const std::vector<uint8_t>& rom, size_t offset) {
    const std::string where = "its icon/title block (at " + hex(offset) + ", header field 0x068)";
    if (offset < 0x200 || offset % kAlignment != 0)
        throw PackError("damaged ROM: " + where + " is not at a 0x200-aligned offset past the " +
                        "header");
    // Enough for the version and every checksum field, all of which lie below 0x020, so the reads
    // up to the size check stay inside the file.
    if (offset > rom.size() || rom.size() - offset < kCrcStart)
        throw PackError("not a whole ROM: " + where + " lies past the file's " +
                        std::to_string(rom.size()) + " bytes");
    const Version* v = versionAt(rom, offset);
    if (!v)
        throw PackError("damaged ROM: " + where + " is version " +
                        hex(get16(rom, offset + kVersion), 4) +
                        ", which no console knows (they know 0x0001, 0x0002, 0x0003 and 0x0103)");
    // Must precede the checksums, whose ranges reach as far as the version's full size.
    if (rom.size() - offset < v->size)
        throw PackError("not a whole ROM: " + where + " of version " + hex(v->number, 4) +
                        " needs " + std::to_string(v->size) + " bytes, past the file's " +
                        std::to_string(rom.size()));
    for (const Checksum& c : v->checksums) {
        const uint16_t crc = crc16Modbus(rom.data() + offset + c.start, c.end - c.start);
        if (get16(rom, offset + c.field) != crc)
            throw PackError("damaged ROM: the checksum of " + where + " at " + hex(c.field, 3) +
                            " over " + hex(c.start, 3) + "-" + hex(c.end - 1, 3) + " is " +
                            hex(get16(rom, offset + c.field), 4) + ", but its bytes give " +
                            hex(crc, 4));
    }
}

Icon iconOf(const std::vector<uint8_t>& rom, size_t offset) {
    // A copy of the part common to all versions, so that offsets from nibbleOf, which count from
    // the block's start, index it directly. The ROM must hold kSize bytes from offset.
    std::vector<uint8_t> block(rom.begin() + long(offset), rom.begin() + long(offset + kSize));
    Icon icon;
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) {
            bool high;
            const uint8_t b = block[nibbleOf(x, y, high)];
            icon.pixels[size_t(y * kIconSide + x)] = high ? b >> 4 : b & 0xF;
        }
    for (size_t i = 0; i < icon.palette.size(); ++i)
        icon.palette[i] = get16(block, kPalette + 2 * i);
    return icon;
}

std::u16string titleOf(const std::vector<uint8_t>& rom, size_t offset, int language) {
    std::u16string text;
    // Slots follow one another, the later versions' included: language 6, Chinese, starts at 0x240
    // + 6 * 0x100 = 0x840, just past a version 1 block. The caller keeps language below the
    // version's titles.
    const size_t slot = offset + kTitles + size_t(language) * kTitleBytes;
    // The bound ends a slot that is full and has no closing zero.
    for (size_t i = 0; i < kTitleCharacters; ++i) {
        const char16_t c = get16(rom, slot + 2 * i);
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

} // namespace banner
