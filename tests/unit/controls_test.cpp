// The key map every front end takes: each of its keys and buttons is one SDL knows by its name (a
// misspelt one would press nothing in the window, silently), and every button of the console has
// a keyboard key and a controller button.
#include "frontend/controls.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Controls, EveryKeyAndButtonIsOneSdlKnows) {
    for (const controls::KeyboardKey& k : controls::kKeyboard) {
        EXPECT_NE(SDL_GetKeyFromName(k.sdlName), SDLK_UNKNOWN) << k.sdlName;
        // A letter is the same key in both names.
        if (std::string(k.name).size() == 1) {
            EXPECT_STREQ(k.name, k.sdlName);
        }
    }
    for (const controls::ControllerButton& b : controls::kController)
        EXPECT_NE(SDL_GameControllerGetButtonFromString(b.sdlName), SDL_CONTROLLER_BUTTON_INVALID)
            << b.sdlName;
}

TEST(Controls, EveryButtonOfTheConsoleHasAKeyAndAControllerButton) {
    for (unsigned bit = 0; bit < 12; ++bit) {
        const uint16_t key = uint16_t(1u << bit);
        int keyboard = 0, controller = 0;
        for (const controls::KeyboardKey& k : controls::kKeyboard)
            keyboard += k.key == key;
        for (const controls::ControllerButton& b : controls::kController)
            controller += b.key == key;
        EXPECT_GE(keyboard, 1) << controls::keyName(key);
        EXPECT_EQ(controller, 1) << controls::keyName(key);
    }
}

} // namespace
