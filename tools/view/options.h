#pragma once
#include "keyscript/key_script.h"
#include "machine/machine.h"
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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
    std::vector<std::string> expect; // FRAME:FILE.png, as given
    bool writeExpected = false;
    std::string diffDir = ".";
};

// A problem with what the user asked for, found after parsing (an unwritable output file): exit
// status 2, like a malformed argument.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
