/*
 * Runs other programs through posix_spawn in two ways. runProcess runs one to its end with its
 * output caught in two files of a temporary folder, which are read back once it has been waited
 * for. ChildProcess keeps one running behind two pipes, so that its caller can write and read in
 * turns until finish, which the destructor calls too. Both pass their arguments through pointers
 * and collect the child with waitFor.
 */
#include "common/process.h"
#include "common/interrupt.h"
#include "common/read_file.h"
#include "common/temp_dir.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The result points into the strings themselves, so they must outlive the call and stay unchanged
// meanwhile. The null at the end is how posix_spawn knows where the list stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The exit status, or minus the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 3 gives 3, a death by SIGKILL gives -9, so the sign alone tells the two apart.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Moves all bytes with step (read or write), which may move fewer at a time; false at an end of
// file or an error.
template <typename Byte, typename Step>
bool moveAll(Byte* p, size_t bytes, Step step) {
    while (bytes > 0) {
        const ssize_t n = step(p, bytes);
        if (n < 0 && errno == EINTR) {
            // May leave by exception; if it returns, the same remaining bytes are tried again.
            throwIfInterrupted();
            continue;
        }
        if (n <= 0)
            return false;
        // With 10 bytes asked for and 4 moved, p advances by 4 and the next step is asked for 6.
        p += n;
        bytes -= size_t(n);
    }
    return true;
}

std::string contents(const std::string& path) {
    const std::vector<uint8_t> bytes = readRegularFile(path, "output");
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment) {
    // Lives until the return value is built, so both files are read before the folder goes.
    TempDir capture("vexlo-process");
    const std::string outPath = capture.file("out"), errPath = capture.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty input keeps the child from reading ours. Files take its output, not pipes, which
    // could fill up and block it while we wait.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    // The extra entries come before the inherited ones, so a lookup that takes the first match
    // finds them.
    std::vector<std::string> args(argv), env(extraEnvironment);
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    pid_t pid;
    // No PATH search is made for args[0], so argv must hold at least the program's path. The
    // temporary pointer lists last until the call returns.
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                               pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number, so the message is made from rc and not errno.
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    const int exitCode = waitFor(pid);
    return {exitCode < 0 ? -1 : exitCode, contents(outPath), contents(errPath)};
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    // Close-on-exec keeps our ends out of the child; holding toChild[1] itself, it would never see
    // its input end. The copies dup2 makes at 0 and 1 stay open.
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // A group of its own: a Ctrl-C at the terminal reaches us alone, and we end the child.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> args(argv);
    const int rc =
        posix_spawn(&pid_, args[0].c_str(), &actions, &attributes, pointers(args).data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While we held fromChild[1], a read would not see the end of file after the child exits.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // The destructor does not run when a constructor throws, so the pipes are closed here.
    if (rc != 0) {
        pid_ = -1;
        close(in_);
        close(out_);
        in_ = out_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    // A child that stops reading must not kill us with SIGPIPE: write() reports it instead.
    std::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    finish();
}

bool ChildProcess::write(const std::string& text) {
    return moveAll(text.data(), text.size(),
                   [this](const char* p, size_t n) { return ::write(in_, p, n); });
}

bool ChildProcess::read(void* data, size_t bytes) {
    return moveAll(static_cast<char*>(data), bytes,
                   [this](char* p, size_t n) { return ::read(out_, p, n); });
}

int ChildProcess::finish() {
    // Already finished: a second call, such as the destructor's, returns -1 and touches nothing.
    if (pid_ < 0)
        return -1;
    // Closed before waiting, so that a child reading its input to the end sees that end and can
    // exit.
    close(in_);
    close(out_);
    in_ = out_ = -1;
    // Interrupted, we do not wait for the child to finish its frame.
    if (interrupted())
        kill(pid_, SIGTERM);
    const int status = waitFor(pid_);
    pid_ = -1;
    return status;
}
