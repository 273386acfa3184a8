#pragma once
// The demo's main, which the host build renames so that the simulated console can run it.
int vexloMain();
