#pragma once
#include "keyscript/key_script.h"
#include "machine/machine.h"
#include <cstdint>
#include <stdexcept>
#include <string>

inline constexpr int kScreenshotScale = 3;

struct ViewOptions {
    std::string rom;
    std::string machine = kDefaultMachine; // a name of machineKinds()
    bool headless = false;
    int64_t frames = 120;
    bool framesGiven = false; // the window runs until closed unless --frames is given
    keyscript::KeyScript keys;
    std::string dump;
    std::string screenshot;
    int scale = 0; // 0: the window fits the display, screenshots take kScreenshotScale
};

// A problem with what the user asked for, found after parsing (an unwritable output file): exit
// status 2, like a malformed argument.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
