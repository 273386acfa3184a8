/*
 * Keeps descriptors 0 to 2 occupied and makes lost standard output an error. guardStandardStreams
 * has to run before other files are opened, or one of them could take a free standard number.
 */
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

bool outputClosed = false;

} // namespace

void guardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open takes the lowest free number, which is usually fd itself; then nothing needs
        // moving.
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
        if (fd == 1)
            outputClosed = true;
    }
}

void flushStandardOutput() {
    if (outputClosed)
        throw std::runtime_error("cannot write standard output: it is closed");
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw std::runtime_error(std::string("cannot write standard output: ") +
                                 std::strerror(errno));
}

void printText(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    flushStandardOutput();
}

void printLine(const std::string& text) {
    // The newline is added after escaping, which would turn it into \x0A.
    printText(escapeForTerminal(text, text.size()) + "\n");
}
