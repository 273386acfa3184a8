#include "rom_file.h"
#include "read_file.h"
#include "rom.h"

void checkRomFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = readRegularFile(path, "ROM");
    } catch (const FileError& e) {
        throw std::runtime_error(std::string(e.what()) + " (build it with 'make build', or pass "
                                                         "--machine sim)");
    }
    try {
        rom::validate(bytes);
    } catch (const PackError& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}
