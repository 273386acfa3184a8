#pragma once
// Child processes, started with posix_spawn and never through a shell, so that every argument
// reaches the program as it stands.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessResult {
    int exitCode; // -1 if it died by a signal
    std::string out, err;
};

// Runs argv[0] (a path) with no input to completion and collects what it wrote. extraEnvironment
// entries (NAME=value) come before the inherited ones, so they win. Throws std::runtime_error if
// it cannot start.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {});

// A child we talk to through its standard input and output; its standard error is ours.
class ChildProcess {
  public:
    // Throws std::runtime_error if it cannot start.
    explicit ChildProcess(const std::vector<std::string>& argv);
    // Closes its input and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False once the child has stopped reading.
    bool write(const std::string& text);
    // Reads exactly bytes; false if the child closed its output first.
    bool read(void* data, size_t bytes);
    // Closes its input, waits, and returns its exit status, or minus the signal that ended it
    // (after an interrupt it is sent SIGTERM first).
    int finish();

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};
