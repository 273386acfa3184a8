#include "read_file.h"
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

std::vector<uint8_t> readRegularFile(const std::string& path, const std::string& what,
                                     size_t limit) {
    const std::string named = what + " " + path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        throw FileError("cannot read " + named + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError("cannot read " + named + ": not a regular file");
    if (uint64_t(st.st_size) > limit)
        throw FileError(named + " is larger than " +
                        (limit >= (1u << 20) ? std::to_string(limit >> 20) + " MB"
                                             : std::to_string(limit) + " bytes"));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("cannot read " + named + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError("cannot read " + named);
    return bytes;
}
