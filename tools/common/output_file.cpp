#include "output_file.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::runtime_error failure(const std::string& path, const std::string& what) {
    return std::runtime_error("cannot write " + path + ": " + what);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISLNK(mode))
        return "it is a symbolic link (give the file it points to)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return nullptr;
}

// folder/ and name of path, the folder "./" for a bare name.
std::pair<std::string, std::string> split(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Writes all of bytes to fd, through short writes and interruptions: 0, or the error.
int writeAll(int fd, const char* p, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        bytes -= size_t(n);
    }
    return 0;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path.empty())
        throw failure("''", "empty path");
    struct stat st;
    const bool exists = lstat(path.c_str(), &st) == 0;
    if (exists) {
        if (const char* kind = kindOf(st.st_mode))
            throw failure(path, kind);
        linked_ = st.st_nlink > 1;
    }
    const auto [dir, base] = split(path);
    if (base.empty())
        throw failure(path, "it names a directory");
    // ".NAME.XXXXXX", shortened where NAME is already near the longest name a folder takes.
    const std::string suffix = ".XXXXXX";
    const std::string stem =
        base.substr(0, std::min(base.size(), size_t(NAME_MAX) - 1 - suffix.size()));
    std::string pattern = dir + "." + stem + suffix;
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0)
        throw failure(path, std::strerror(errno));
    temporary_ = pattern;
    // mkstemp makes the file 0600: an existing file keeps its mode (and, where we may, its owner);
    // a new one is made as the umask says.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // Only root may give a file away; a user's own file stays theirs either way.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0)
        throw failure(path, std::strerror(errno));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void OutputFile::write(const void* data, size_t bytes) {
    if (const int e = writeAll(fd_, static_cast<const char*>(data), bytes))
        throw failure(path_, std::strerror(e));
}

void OutputFile::commit() {
    if (fsync(fd_) != 0) {
        const int e = errno;
        close(fd_);
        fd_ = -1;
        throw failure(path_, std::strerror(e));
    }
    if (linked_) {
        // Copies the finished bytes over the existing file, so that its other names see them.
        if (lseek(fd_, 0, SEEK_SET) != 0)
            throw failure(path_, std::strerror(errno));
        const int target = open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (target < 0)
            throw failure(path_, std::strerror(errno));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            const int e = n < 0 ? errno : n > 0 ? writeAll(target, buffer, size_t(n)) : 0;
            if (e) {
                close(target);
                throw failure(path_, std::strerror(e));
            }
            if (n == 0)
                break;
        }
        if (fsync(target) != 0 || close(target) != 0)
            throw failure(path_, std::strerror(errno));
        close(fd_);
        fd_ = -1;
        unlink(temporary_.c_str());
        temporary_.clear();
        return;
    }
    if (close(fd_) != 0) {
        fd_ = -1;
        throw failure(path_, std::strerror(errno));
    }
    fd_ = -1;
    // Something else may have appeared at the path since the output was opened.
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0)
        if (const char* kind = kindOf(st.st_mode))
            throw failure(path_, kind);
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        throw failure(path_, std::strerror(errno));
    temporary_.clear();
}

namespace {

struct Identity {
    dev_t dev;
    ino_t ino;
    std::string name; // empty where the file exists
    bool operator==(const Identity&) const = default;
};

bool identify(const std::string& path, Identity& id) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        id = {st.st_dev, st.st_ino, ""};
        return true;
    }
    const auto [dir, base] = split(path);
    if (stat(dir.c_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino, base};
    return true;
}

} // namespace

void checkDistinctFiles(const std::vector<NamedPath>& inputs,
                        const std::vector<NamedPath>& outputs) {
    std::vector<std::pair<Identity, const NamedPath*>> seen;
    auto same = [](const NamedPath& a, const NamedPath& b) {
        return std::runtime_error(a.role + " and " + b.role + " are the same file (" + b.path +
                                  "): nothing is written, so that nothing is lost");
    };
    for (const NamedPath& in : inputs) {
        Identity id;
        if (!in.path.empty() && identify(in.path, id))
            seen.emplace_back(id, &in);
    }
    for (const NamedPath& out : outputs) {
        Identity id;
        if (out.path.empty() || !identify(out.path, id))
            continue;
        for (const auto& [other, named] : seen)
            if (other == id)
                throw same(*named, out);
        seen.emplace_back(id, &out);
    }
}
