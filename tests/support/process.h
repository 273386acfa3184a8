#pragma once
// Runs a program with arguments, never through a shell, and collects what it said.
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode; // -1 if it died by a signal
    std::string out, err;
};

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {});

// A fresh empty folder under the test's temporary directory, removed with its contents.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};

std::string readFile(const std::string& path);
