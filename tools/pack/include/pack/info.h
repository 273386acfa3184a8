#pragma once
#include "pack/banner.h"
#include <string>
#include <vector>

// What a user wants to know of a ROM before a menu shows it: the header's fields and the six
// titles, a line each. rom must have passed rom::validate.
std::string describeRom(const std::vector<uint8_t>& rom);
