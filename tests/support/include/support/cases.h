#pragma once
// The toggle cases of tests/e2e/cases.txt: each a key script and the picture after every frame,
// run by the simulated demo's unit test and on every machine end to end.
#include "support/pictures.h"
#include <string>
#include <vector>

namespace expected {

struct Case {
    std::string name, keys;
    std::vector<std::string> roms;
    std::vector<Picture> pictures; // after each frame
};

// Throws std::runtime_error naming a line that is not a case.
std::vector<Case> readCases();

// The pictures' letters, one a frame.
std::string letters(const std::vector<Picture>& pictures);

} // namespace expected
