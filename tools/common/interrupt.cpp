#include "interrupt.h"
#include <csignal>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t gSignal = 0;

void record(int signal) {
    gSignal = signal;
}

} // namespace

Interrupted::Interrupted(int s)
    : std::runtime_error(std::string("interrupted by ") + (sigabbrev_np(s) ? "SIG" : "signal ") +
                         (sigabbrev_np(s) ? sigabbrev_np(s) : std::to_string(s).c_str())),
      signal(s) {}

void installInterruptHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = record;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
}

bool interrupted() {
    return gSignal != 0;
}

void throwIfInterrupted() {
    if (gSignal)
        throw Interrupted(gSignal);
}

void dieOf(const Interrupted& e) {
    std::signal(e.signal, SIG_DFL);
    std::raise(e.signal);
    std::_Exit(128 + e.signal);
}
