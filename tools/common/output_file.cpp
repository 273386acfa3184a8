#include "output_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::runtime_error failure(const std::string& path, const std::string& what) {
    return std::runtime_error("cannot write " + path + ": " + what);
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path.empty())
        throw failure("''", "empty path");
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw failure(path, "it is a directory");
    const std::string::size_type slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = dir + (dir.back() == '/' ? "" : "/") + "." + base + ".XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0)
        throw failure(path, std::strerror(errno));
    temporary_ = pattern;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void OutputFile::write(const void* data, size_t bytes) {
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd_, p, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw failure(path_, std::strerror(errno));
        p += n;
        bytes -= size_t(n);
    }
}

void OutputFile::commit() {
    // mkstemp makes the file 0600; a user's file is made as their umask says.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, 0666 & ~mask) != 0 || fsync(fd_) != 0 || close(fd_) != 0) {
        fd_ = -1;
        throw failure(path_, std::strerror(errno));
    }
    fd_ = -1;
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        throw failure(path_, std::strerror(errno));
    temporary_.clear();
}
