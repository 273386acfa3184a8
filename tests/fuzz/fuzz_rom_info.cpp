// The ROM reader as `vexlo-pack --info` runs it, on anyone's bytes. Odd first byte: the rest is
// a ROM as it stands. Even: the rest is edits, three bytes each (a 16-bit offset into a ROM of
// ours, and the byte to put there), so that the fuzzer reaches past the checksums into the
// fields behind them; the header's checksum is made anew after the edits unless the edits
// themselves touch it. validate() refuses with PackError or passes; what passes is described
// without failing, and the description holds no control character but its line breaks.
#include "pack/crc16.h"
#include "pack/info.h"
#include "pack/rom.h"
#include <cstdlib>

namespace {

const std::vector<uint8_t>& baseRom() {
    static const std::vector<uint8_t> rom =
        rom::build({std::vector<uint8_t>(64, 0xE1), rom::kArm9Area.start, rom::kArm9Area.start},
                   {std::vector<uint8_t>(32, 0xE1), rom::kArm7Wram.start, rom::kArm7Wram.start},
                   rom::Contents{});
    return rom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::vector<uint8_t> rom;
    if (data[0] & 1) {
        rom.assign(data + 1, data + size);
    } else {
        rom = baseRom();
        bool touchesCrc = false;
        for (size_t i = 1; i + 3 <= size; i += 3) {
            const size_t at = size_t(data[i] | data[i + 1] << 8) % rom.size();
            rom[at] = data[i + 2];
            touchesCrc |= at == rom::kHeaderCrc || at == rom::kHeaderCrc + 1;
        }
        if (!touchesCrc) {
            const uint16_t crc = crc16Modbus(rom.data(), rom::kHeaderCrc);
            rom[rom::kHeaderCrc] = uint8_t(crc);
            rom[rom::kHeaderCrc + 1] = uint8_t(crc >> 8);
        }
    }
    try {
        rom::validate(rom);
    } catch (const PackError&) {
        return 0;
    }
    const std::string text = describeRom(rom);
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            std::abort(); // a control character from the ROM reached the terminal
    if (const uint32_t block = rom::read32(rom, rom::kBannerOffset))
        (void)banner::iconOf(rom, block);
    return 0;
}
