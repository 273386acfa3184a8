#pragma once
#include "machine/machine.h"
#include "options.h"

// The machine options.machine names, on options.rom or the ROM the viewer's own build makes
// (build/host/vexlo-view boots build/vexlo.nds, the sanitize build's its own). Throws with a
// message a user can act on.
std::unique_ptr<Machine> openMachine(const ViewOptions& options, const char* argv0);
// The ROM that machine boots: options.rom, or the one this build makes; empty for a
// machine that runs the demo built in.
std::string romPath(const ViewOptions& options, const char* argv0);
