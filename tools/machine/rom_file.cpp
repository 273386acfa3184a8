#include "rom_file.h"
#include "read_file.h"
#include "rom.h"

void checkRomFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    bytes = readRegularFile(path, "ROM");
    try {
        rom::validate(bytes);
    } catch (const PackError& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}
