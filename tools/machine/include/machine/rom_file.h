#pragma once
#include <string>

// Refuses what is not a whole ROM before an emulator sees it: a missing file, a folder, a file cut
// short or with a broken header. Throws std::runtime_error naming the file and the fault.
void checkRomFile(const std::string& path);
