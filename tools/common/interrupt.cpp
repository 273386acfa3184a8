/*
 * The handler only stores the signal's number; ordinary code polls it and throws, and dieOf ends
 * the process once the stack has unwound.
 */
#include "common/interrupt.h"
#include <csignal>
#include <cstring>
#include <string>

namespace {

// Zero until a signal arrives and never reset here, so throwIfInterrupted keeps throwing; a later
// signal overwrites the number.
volatile std::sig_atomic_t gSignal = 0;

void record(int signal) {
    gSignal = signal;
}

// "SIGINT", or "signal 40" for one without a name.
std::string nameOf(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

} // namespace

Interrupted::Interrupted(int s) : std::runtime_error("interrupted by " + nameOf(s)), signal(s) {}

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
    // Reached only if raise returns, as with a blocked signal: SIGINT (2) then exits with 130.
    std::_Exit(128 + e.signal);
}
