#pragma once
// The libretro joypad button that presses each console key in both emulator cores (the DeSmuME
// machine's table here, the melonDS frontend's through its copy in melonds-buttons.mjs), and each
// core's own button for the lid.
#include "nds/keys.h"
#include <libretro-common/libretro.h>

struct JoypadButton {
    unsigned key; // KEYPAD_BITS
    unsigned button;
};
inline constexpr JoypadButton kJoypadButtons[] = {
    {KEY_A, RETRO_DEVICE_ID_JOYPAD_A},           {KEY_B, RETRO_DEVICE_ID_JOYPAD_B},
    {KEY_SELECT, RETRO_DEVICE_ID_JOYPAD_SELECT}, {KEY_START, RETRO_DEVICE_ID_JOYPAD_START},
    {KEY_RIGHT, RETRO_DEVICE_ID_JOYPAD_RIGHT},   {KEY_LEFT, RETRO_DEVICE_ID_JOYPAD_LEFT},
    {KEY_UP, RETRO_DEVICE_ID_JOYPAD_UP},         {KEY_DOWN, RETRO_DEVICE_ID_JOYPAD_DOWN},
    {KEY_R, RETRO_DEVICE_ID_JOYPAD_R},           {KEY_L, RETRO_DEVICE_ID_JOYPAD_L},
    {KEY_X, RETRO_DEVICE_ID_JOYPAD_X},           {KEY_Y, RETRO_DEVICE_ID_JOYPAD_Y},
};
// DeSmuME's "Lid Close/Open" toggles the lid on a press; melonDS's "Close lid" holds it closed.
inline constexpr unsigned kDesmumeLidButton = RETRO_DEVICE_ID_JOYPAD_L2;
inline constexpr unsigned kMelonDsLidButton = RETRO_DEVICE_ID_JOYPAD_L3;

// The button that presses a key, or -1 for none.
constexpr int joypadButtonOf(unsigned key) {
    for (const JoypadButton& b : kJoypadButtons)
        if (b.key == key)
            return int(b.button);
    return -1;
}
