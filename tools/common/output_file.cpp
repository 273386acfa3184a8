#include "common/output_file.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A name beside path for a temporary: ".NAME" and then suffix, NAME shortened where it is already
// near the longest name a folder takes.
std::string besideName(const std::string& path, const std::string& suffix) {
    const auto [dir, base] = split(path);
    return dir + "." + base.substr(0, std::min(base.size(), size_t(NAME_MAX) - 1 - suffix.size())) +
           suffix;
}

// A new name beside path, random, which make(name) takes (false, with errno, where it could
// not); another is tried only where the name was already taken.
template <typename Make>
std::string takeNameBeside(const std::string& path, Make make) {
    std::random_device random;
    for (int tries = 0;; ++tries) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, ".%06x", random() & 0xFFFFFF);
        const std::string name = besideName(path, suffix);
        if (make(name))
            return name;
        if (errno != EEXIST || tries == 100)
            throw failure(path, std::strerror(errno));
    }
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
        // An existing file keeps its owner, where we may give it.
        owner_ = {st.st_uid, st.st_gid};
    }
    const auto [dir, base] = split(path);
    if (base.empty())
        throw failure(path, "it names a directory");
    // Made 0666 less the umask, every time, as the kernel applies it: an output does not keep the
    // mode an earlier run under another umask gave it, and the umask is never changed to be read
    // (umask() is the whole process's, a race with any thread making a file).
    fd_ = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files (overlayfs before Linux 6.6): the bytes wait in
        // memory and a named temporary is made only at commit, so that a death before it leaves
        // nothing. The folder must let us make one.
        if (access(dir.c_str(), W_OK | X_OK) != 0)
            throw failure(path, std::strerror(errno));
        buffered_ = true;
        return;
    }
    if (fd_ < 0)
        throw failure(path, std::strerror(errno));
    takeOwner(fd_);
}

void OutputFile::takeOwner(int fd) {
    if (owner_ && fchown(fd, owner_->first, owner_->second) != 0) {
        // Only root may give a file away; a user's own file stays theirs either way.
    }
}

int OutputFile::createBeside() {
    // Made 0666 less the umask (mkstemp would make it 0600).
    int fd = -1;
    temporary_ = takeNameBeside(path_, [&fd](const std::string& name) {
        fd = open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    takeOwner(fd);
    return fd;
}

void OutputFile::makeNamedTemporary() {
    fd_ = createBeside();
    if (const int e =
            writeAll(fd_, reinterpret_cast<const char*>(pending_.data()), pending_.size()))
        throw failure(path_, std::strerror(e));
    pending_.clear();
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void OutputFile::write(const void* data, size_t bytes) {
    if (buffered_) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        pending_.insert(pending_.end(), p, p + bytes);
        return;
    }
    if (const int e = writeAll(fd_, static_cast<const char*>(data), bytes))
        throw failure(path_, std::strerror(e));
}

void OutputFile::commit() {
    if (buffered_)
        makeNamedTemporary();
    // Synced before it has its name: a crash after the rename must find the new bytes there.
    if (fsync(fd_) != 0)
        throw failure(path_, std::strerror(errno));
    linkIntoPlace();
    close(fd_);
    fd_ = -1;
    // The folder's new entry, synced as well.
    const int folder = open(split(path_).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

void OutputFile::linkIntoPlace() {
    // Something else may have appeared at the path since the output was opened.
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0)
        if (const char* kind = kindOf(st.st_mode))
            throw failure(path_, kind);
    if (temporary_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        auto linkAt = [&self](const std::string& name) {
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (linkAt(path_))
            return;
        if (errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
            // No /proc (a container or a namespace that hides it): the unnamed file cannot be
            // named. Its bytes go to a named temporary beside the output, synced, renamed over.
            copyToNamedTemporary();
        } else if (errno == EEXIST) {
            // A link never replaces a file: a name beside it first, renamed over it. Only a
            // death between these two calls can leave that name behind.
            temporary_ = takeNameBeside(path_, linkAt);
        } else {
            throw failure(path_, std::strerror(errno));
        }
    }
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        throw failure(path_, std::strerror(errno));
    temporary_.clear();
}

void OutputFile::copyToNamedTemporary() {
    const int named = createBeside();
    if (lseek(fd_, 0, SEEK_SET) != 0)
        throw failure(path_, std::strerror(errno));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw failure(path_, std::strerror(errno));
        if (n == 0)
            break;
        if (const int e = writeAll(named, buffer, size_t(n))) {
            close(named);
            throw failure(path_, std::strerror(e));
        }
    }
    if (fsync(named) != 0) {
        const int e = errno;
        close(named);
        throw failure(path_, std::strerror(e));
    }
    close(fd_);
    fd_ = named;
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
