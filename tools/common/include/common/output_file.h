#pragma once
// A file that appears whole or not at all: written to an unnamed file in its folder (O_TMPFILE),
// synced, and only then given a name and renamed into place on commit, so that no death of the
// program, SIGKILL included, leaves anything behind. (On a file system without unnamed files the
// bytes wait in memory, and a named temporary beside the output lives only while commit writes
// it.) Opening it early finds
// an unwritable path before any work is done. Only regular files are written: a device, a FIFO, a
// socket or a symbolic link at the path is refused, never replaced. Without /proc, where the
// unnamed file cannot be named, its bytes go to a named temporary at commit. The file is made 0666
// less the umask every time, and an existing file's owner is kept where we may. A file with other
// hard links is replaced under this name, as any other: after any death this name holds the old
// bytes or the new, and its other names keep the old.
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class OutputFile {
  public:
    // Throws std::runtime_error naming the path and the reason.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const void* data, size_t bytes);
    // Flushes and renames into place; throws on failure, leaving the path as it was.
    void commit();

  private:
    // Names the finished file at path_: linked in where nothing is there, else linked at a
    // temporary name and renamed over what is.
    void linkIntoPlace();
    void takeOwner(int fd);
    // A new file beside the output (temporary_), its descriptor.
    int createBeside();
    void makeNamedTemporary();
    void copyToNamedTemporary();

    std::string path_, temporary_; // temporary_: only where the folder takes no unnamed file
    int fd_ = -1;
    bool buffered_ = false; // no unnamed file here: the bytes wait in pending_ until commit
    std::vector<uint8_t> pending_;
    std::optional<std::pair<uid_t, gid_t>> owner_;
};

struct NamedPath {
    std::string role; // "--dump", "the ROM", ...
    std::string path;
};
// Throws std::runtime_error if an output is the same file as an input or as another output (by
// device and inode where the file exists, by its folder and name where it does not yet), so that
// no output ever destroys what the program reads or writes elsewhere. Empty paths are skipped.
void checkDistinctFiles(const std::vector<NamedPath>& inputs,
                        const std::vector<NamedPath>& outputs);
