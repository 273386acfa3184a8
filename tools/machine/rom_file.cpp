/*
 * Returns a ROM's bytes only once rom::validate accepts them; a PackError becomes a runtime_error
 * that names the path.
 */
#include "machine/rom_file.h"
#include "common/read_file.h"
#include "pack/rom.h"

std::vector<uint8_t> readRomFile(const std::string& path) {
    std::vector<uint8_t> bytes = readRegularFile(path, "ROM");
    try {
        rom::validate(bytes);
    } catch (const PackError& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return bytes;
}
