#pragma once
#include "machine.h"
#include <memory>

// The demo on the simulated console. Its start-up and first picture happen on construction.
std::unique_ptr<Machine> makeSimMachine();
