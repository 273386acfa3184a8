// The ARM9's end of the companion's inputs, on the simulated console: the words the companion
// sends become X, Y, TOUCH and LID among the keys, and a touch a pixel through the firmware's
// calibration as each emulator leaves it.
#include "nds.h"
#include "nds/companion_link.h"
#include "sim/console.h"
#include <array>
#include <gtest/gtest.h>

namespace {

using sim::Console;

struct Seen {
    uint32 held, down;
    touchPosition touch;
};
std::vector<Seen> seen;

int scanEachFrame() {
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        Seen s{keysHeld(), keysDown(), {}};
        touchRead(&s.touch);
        seen.push_back(s);
    }
}

u32 touchWord(u16 rawX, u16 rawY) {
    return COMPANION_TOUCH | u32(rawX) << COMPANION_RAW_X_SHIFT |
           u32(rawY) << COMPANION_RAW_Y_SHIFT;
}

// The 12 calibration bytes at the user settings' offset 0x58.
void calibrate(Console& console, const std::array<u8, 12>& bytes) {
    constexpr u32 offset =
        FIRMWARE_TOUCH_CALIBRATION_ADDR - (FIRMWARE_USER_SETTINGS_ADDR & ~0x3FFu);
    std::copy(bytes.begin(), bytes.end(), console.firmwareSettings().begin() + offset);
}

// melonDS's and DeSmuME's defaults on a direct boot.
constexpr std::array<u8, 12> kMelonDS = {0, 0, 0, 0, 0, 0, 0xF0, 0x0F, 0xF0, 0x0B, 0xFF, 0xBF};
constexpr std::array<u8, 12> kDeSmuME = {0, 2, 0, 2, 0x21, 0x21, 0, 0x0E, 0, 8, 0xE1, 0x81};

class CompanionInputs : public ::testing::Test {
  protected:
    Console console;
    void SetUp() override {
        seen.clear();
        console.boot(scanEachFrame);
    }
    void TearDown() override { console.shutdown(); }
    // One frame in which the companion has sent words.
    const Seen& frame(std::initializer_list<u32> words) {
        for (u32 w : words)
            console.registers().receiveWord(w);
        console.runFrame(0);
        return seen.back();
    }
};

TEST_F(CompanionInputs, AreKeysLikeTheOthersAndTheNewestWordStands) {
    EXPECT_EQ(frame({}).held, 0u) << "nothing before the first word";
    const Seen& x = frame({COMPANION_Y, COMPANION_X});
    EXPECT_EQ(x.held, u32(KEY_X));
    EXPECT_EQ(x.down, u32(KEY_X));
    EXPECT_EQ(frame({}).held, u32(KEY_X)) << "no word this frame: the last one stands";
    EXPECT_EQ(frame({}).down, 0u);
    const Seen& lid = frame({COMPANION_LID_CLOSED | COMPANION_Y});
    EXPECT_EQ(lid.held, u32(KEY_LID | KEY_Y));
    EXPECT_EQ(lid.down, u32(KEY_LID | KEY_Y));
    EXPECT_EQ(frame({0}).held, 0u);
}

TEST_F(CompanionInputs, ATouchIsThePixelTheCalibrationGives) {
    calibrate(console, kMelonDS);
    const Seen& t = frame({touchWord(100 * 16, 50 * 16)});
    EXPECT_EQ(t.held, u32(KEY_TOUCH));
    EXPECT_EQ(t.touch.rawx, 1600);
    EXPECT_EQ(t.touch.rawy, 800);
    // melonDS's points are pixels 0 and 255, counted from 0: its reading is the pixel times 16.
    EXPECT_EQ(t.touch.px, 100);
    EXPECT_EQ(t.touch.py, 50);

    calibrate(console, kDeSmuME);
    const Seen& d = frame({touchWord(0x200, 0x800)});
    EXPECT_EQ(d.touch.px, 32) << "ADC 0x200 is pixel 33 counted from 1";
    EXPECT_EQ(d.touch.py, 128);
    const Seen& off = frame({touchWord(0, 0xFFF)});
    EXPECT_EQ(off.touch.px, 0) << "clamped to the screen";
    EXPECT_EQ(off.touch.py, SCREEN_HEIGHT - 1);

    const Seen& up = frame({0});
    EXPECT_EQ(up.held, 0u);
    EXPECT_EQ(up.touch.rawx | up.touch.rawy | up.touch.px | up.touch.py, 0) << "no touch, all zero";
}

TEST_F(CompanionInputs, ACalibrationOfOnePointGivesPixelZero) {
    calibrate(console, {0, 2, 0, 2, 0x21, 0x21, 0, 2, 0, 2, 0xE1, 0x81});
    const Seen& t = frame({touchWord(0x300, 0x300)});
    EXPECT_EQ(t.touch.px, 0);
    EXPECT_EQ(t.touch.py, 0);
}

} // namespace
