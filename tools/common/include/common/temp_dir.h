#pragma once
#include <string>
#include <vector>

// A fresh empty folder under TMPDIR (or /tmp), removed with its contents when this goes.
class TempDir {
  public:
    // prefix starts the folder's name, as vexlo-core-XXXXXX. Throws std::runtime_error.
    explicit TempDir(const std::string& prefix = "vexlo");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};
