#pragma once
#include "machine.h"
#include "options.h"
#include <memory>

// The simulated console for --sim, otherwise the ROM (options.rom, or vexlo.nds beside the
// program's build folder) in the emulator core. Throws with a message a user can act on.
std::unique_ptr<Machine> makeMachine(const ViewOptions& options, const char* argv0);
