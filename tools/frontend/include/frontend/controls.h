#pragma once
// What every front end takes from a person, each in one table: the keyboard's keys and a
// controller's buttons for each console key, and the pace below which a front end says that it
// cannot keep the console's. The viewer reads them here, the web page through their copy in
// tools/facts/frontend.mjs (written by vexlo-console-facts).
#include "nds/keys.h"
#include <cstdint>
#include <string>

namespace controls {

// A keyboard key, by what it is rather than where it sits (a layout's Q is Q): as a browser names
// it (KeyboardEvent.key, matched whatever its case) and as SDL does (SDL_GetKeyFromName).
struct KeyboardKey {
    uint16_t key; // the console's (KEYPAD_BITS)
    const char* name;
    const char* sdlName;
};

// L and R also under the left hand (Q, W), and the face buttons as they sit on the console: X
// above A, Y left of B.
inline constexpr KeyboardKey kKeyboard[] = {
    {KEY_L, "L", "L"},
    {KEY_L, "Q", "Q"},
    {KEY_R, "R", "R"},
    {KEY_R, "W", "W"},
    {KEY_A, "X", "X"},
    {KEY_B, "Z", "Z"},
    {KEY_X, "S", "S"},
    {KEY_Y, "A", "A"},
    {KEY_START, "Enter", "Return"},
    {KEY_SELECT, "Backspace", "Backspace"},
    {KEY_RIGHT, "ArrowRight", "Right"},
    {KEY_LEFT, "ArrowLeft", "Left"},
    {KEY_UP, "ArrowUp", "Up"},
    {KEY_DOWN, "ArrowDown", "Down"},
};

// A controller's button by where it sits, as the console's do: A the east face button, B the
// south one, X the north, Y the west. standard is its index in a browser's standard mapping,
// sdlName its name in SDL's (SDL_GameControllerGetButtonFromString).
struct ControllerButton {
    uint16_t key;
    int standard;
    const char* sdlName;
};

inline constexpr ControllerButton kController[] = {
    {KEY_B, 0, "a"},
    {KEY_A, 1, "b"},
    {KEY_Y, 2, "x"},
    {KEY_X, 3, "y"},
    {KEY_L, 4, "leftshoulder"},
    {KEY_R, 5, "rightshoulder"},
    {KEY_SELECT, 8, "back"},
    {KEY_START, 9, "start"},
    {KEY_UP, 12, "dpup"},
    {KEY_DOWN, 13, "dpdown"},
    {KEY_LEFT, 14, "dpleft"},
    {KEY_RIGHT, 15, "dpright"},
};

// A console key's name as nds/keys.h has it ("START"), for what a front end says.
constexpr const char* keyName(uint16_t key) {
#define CONTROLS_KEY_NAME(name, bit)                                                               \
    if (key == 1u << bit)                                                                          \
        return #name;
    NDS_KEYS(CONTROLS_KEY_NAME)
#undef CONTROLS_KEY_NAME
    return "?";
}

// The keyboard keys that press a console key, as a person reads them, between each two: "L/Q",
// "the Left arrow".
inline std::string keyboardKeysOf(uint16_t key, const char* between) {
    std::string names;
    for (const KeyboardKey& k : kKeyboard) {
        if (k.key != key)
            continue;
        const std::string name = k.name;
        names += (names.empty() ? "" : between) +
                 (name.rfind("Arrow", 0) == 0 ? "the " + name.substr(5) + " arrow" : name);
    }
    return names;
}

// The pace is judged over each run of this many frames shown but the first (the window being
// framed, the core warming up), and said to be slow, once, below this share of the console's
// frame rate.
inline constexpr int kPaceFrames = 300;
inline constexpr double kPaceFloor = 0.95;

} // namespace controls
