#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The bytes of a regular file of at most limit bytes. Throws FileError with a message that names
// what the file is for and the path: "cannot read ROM x.nds: No such file or directory", "... not
// a regular file", "ROM x.nds is larger than 64 MB".
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
std::vector<uint8_t> readRegularFile(const std::string& path, const std::string& what,
                                     size_t limit = size_t(64) << 20);
