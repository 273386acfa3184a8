#pragma once
// Ctrl-C, SIGTERM and SIGHUP as an exception: the handler only records the signal; frame loops
// and blocking reads and writes of child processes call throwIfInterrupted, so that the stack
// unwinds and every destructor runs (temporary files and folders go, children are ended) before
// the program reports the signal and dies of it, as a shell expects.
#include <stdexcept>

struct Interrupted : std::runtime_error {
    explicit Interrupted(int signal);
    int signal;
};

// Installs the handlers, without SA_RESTART, so that a blocking call returns EINTR.
void installInterruptHandlers();
bool interrupted();
// Throws Interrupted once a signal has arrived.
void throwIfInterrupted();
// After the stack has unwound: the default action for the signal, raised again.
[[noreturn]] void dieOf(const Interrupted& e);
