#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The ROM's bytes, read once and checked, for the emulator to be given these very bytes: a ROM
// checked on one read and loaded from another could change between the two. Refuses what is not
// a whole ROM before an emulator sees it: a missing file, a folder, a file cut short or with a
// broken header. Throws std::runtime_error naming the file and the fault.
std::vector<uint8_t> readRomFile(const std::string& path);
