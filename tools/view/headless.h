#pragma once
#include "options.h"

// Runs the frames with the key script, then writes the dump and the screenshot. Returns the exit
// status; throws on failure.
int runHeadless(const ViewOptions& options, const char* argv0);
// The window; without SDL's display it fails with a message.
int runWindow(const ViewOptions& options, const char* argv0);
