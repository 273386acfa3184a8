#pragma once
#include "machine.h"
#include "options.h"

// The machine options.machine names, on options.rom or the ROM beside the viewer's build folder
// (build/host/vexlo-view boots build/vexlo.nds). Throws with a message a user can act on.
std::unique_ptr<Machine> openMachine(const ViewOptions& options, const char* argv0);
