#pragma once
#include "machine.h"
#include <memory>
#include <string>

// A ROM in the emulator core. Checks first that the file is a ROM at all; throws with a message.
std::unique_ptr<Machine> makeRetroMachine(const std::string& romPath);
