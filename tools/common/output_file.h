#pragma once
// A file that appears whole or not at all: written to a temporary file beside it, renamed into
// place on commit, removed if never committed. Opening it early finds an unwritable path before
// any work is done.
#include <string>
#include <vector>

class OutputFile {
  public:
    // Throws std::runtime_error naming the path and the reason.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }
    // The temporary file's descriptor, for a writer that wants one (libpng's FILE).
    int descriptor() const { return fd_; }
    void write(const void* data, size_t bytes);
    // Flushes and renames into place; throws on failure, leaving nothing at path.
    void commit();

  private:
    std::string path_, temporary_;
    int fd_ = -1;
};
