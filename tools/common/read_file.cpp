/*
 * Reads a whole regular file into memory, up to a limit, and reports each failure it detects as a
 * FileError naming the file. The checks run on the open descriptor, not on the path, so the file
 * examined is the one read.
 */
#include "common/read_file.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<uint8_t> readRegularFile(const std::string& path, const std::string& what,
                                     size_t limit) {
    const std::string named = what + " " + path;
    auto failure = [&](int error) {
        return FileError("cannot read " + named + ": " + std::strerror(error));
    };
    // Opened without blocking, so that a FIFO given by mistake is refused rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw failure(errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // Kept first, since close may change errno.
        const int e = errno;
        close(fd);
        throw failure(e);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        throw FileError("cannot read " + named + ": not a regular file");
    }
    // Refused before any memory is set aside. A limit of 16 << 20 is shown as "16 MB", one of 1000
    // as "1000 bytes".
    if (uint64_t(st.st_size) > limit) {
        close(fd);
        throw FileError(named + " is larger than " +
                        (limit >= (1u << 20) ? std::to_string(limit >> 20) + " MB"
                                             : std::to_string(limit) + " bytes"));
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            throw failure(e);
        }
        if (n == 0)
            break; // the file shrank while we read it
        done += size_t(n);
    }
    close(fd);
    // Drops the zeros left at the end when fewer bytes came than fstat promised.
    bytes.resize(done);
    return bytes;
}
