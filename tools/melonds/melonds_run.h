#pragma once
// melonDS as one recorded run: the harness plays the keys of every frame in Node.js and hands
// back every frame's two screens as the console's 15-bit pixels, upper screen first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace melonds {

typedef std::array<uint16_t, 256 * 384> Frame;

// Throws std::runtime_error with the harness's own message if it fails.
std::vector<Frame> run(const std::string& rom, const std::vector<uint16_t>& keysPerFrame);

} // namespace melonds
