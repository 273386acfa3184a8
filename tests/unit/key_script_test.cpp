/*
 * Checks the key script parser from both sides: scripts it accepts are parsed and then asked for
 * the keys or touch of single frames, and scripts it refuses must throw a ParseError with a
 * telling message. Frames just before and after an item are asked for as well, since ranges
 * include both ends. The refused scripts form a table whose case names are made from the script
 * text by testName.
 */
#include "keyscript/key_script.h"
#include "support/test_names.h"
#include <gtest/gtest.h>

namespace {

using keyscript::KeyScript;

TEST(KeyScripts, GiveTheKeysHeldInEachFrame) {
    const KeyScript s = KeyScript::parse("R@3,L+R@10-12,SELECT+START+X+Y@0");
    struct At {
        uint64_t frame;
        uint16_t keys;
    };
    // Frames 2 and 4 bracket the single frame 3, and 12 and 13 show that 10-12 includes its last
    // frame. Frame 0 comes from the last item, so items need not be in frame order.
    for (At at : std::vector<At>{{0, KEY_SELECT | KEY_START | KEY_X | KEY_Y},
                                 {2, 0},
                                 {3, KEY_R},
                                 {4, 0},
                                 {10, KEY_L | KEY_R},
                                 {12, KEY_L | KEY_R},
                                 {13, 0}})
        EXPECT_EQ(s.keysAt(at.frame), at.keys) << "frame " << at.frame;
    EXPECT_EQ(KeyScript::parse("").keysAt(0), 0);
}

TEST(KeyScripts, HoldATouchAtItsPointOverItsFrames) {
    // Frame 5 is covered by two items with the same point, which is allowed, and by X, which is
    // held beside the touch. Two different points in one frame are refused, as the last malformed
    // case shows.
    const KeyScript s = KeyScript::parse("A+TOUCH=255:191@2-3,TOUCH=0:0@5,TOUCH=0:0@4-5,X@5");
    EXPECT_TRUE(s.touches());
    EXPECT_EQ(s.touchAt(1), Touch{});
    EXPECT_EQ(s.touchAt(2), (Touch{true, 255, 191}));
    EXPECT_EQ(s.keysAt(3), KEY_A) << "a touch is no key";
    EXPECT_EQ(s.touchAt(4), (Touch{true, 0, 0}));
    EXPECT_EQ(s.touchAt(5), (Touch{true, 0, 0})) << "the same place twice is one touch";
    EXPECT_EQ(s.keysAt(5), KEY_X);
    EXPECT_EQ(s.touchAt(6), Touch{});
    EXPECT_FALSE(KeyScript::parse("A@1").touches());
}

TEST(KeyScripts, NameEveryKeyAsTheConsoleDoes) {
    uint16_t all = 0;
    for (const keyscript::KeyName& k : keyscript::kKeyNames)
        all |= KeyScript::parse(std::string(k.name) + "@1").keysAt(1);
    // The union shows that the names together reach all twelve buttons and the lid, but it would
    // not notice two names swapped. L and R are therefore checked singly: L is bit 9 and R bit 8.
    EXPECT_EQ(all, 0x0FFF | KEY_LID);
    EXPECT_EQ(KeyScript::parse("L@0").keysAt(0), 1 << 9);
    EXPECT_EQ(KeyScript::parse("R@0").keysAt(0), 1 << 8);
}

struct Malformed {
    const char* script;
    // Only a part of the message, so a row can quote just the words that matter to it.
    const char* message;
};

class MalformedScripts : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScripts, AreRefusedWithAMessageNamingTheItem) {
    try {
        KeyScript::parse(GetParam().script);
        // Reached only if parse did not throw. An exception of another type is not caught below
        // and fails the test too.
        FAIL() << "accepted " << GetParam().script;
    } catch (const keyscript::ParseError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// A range splits at its first '-', so "R@1-2-3" complains of '2-3'. The long frame number is
// beyond what 64 bits hold. Each script must give a distinct test name, since GoogleTest refuses
// duplicates in a suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScripts,
    ::testing::Values(
        Malformed{"Q@1", "unknown key 'Q'"}, Malformed{"r@1", "unknown key 'r'"},
        Malformed{"R@5-3", "runs backwards"}, Malformed{"R", "no '@FRAME'"},
        Malformed{"R@", "'R@': a frame number is missing"},
        Malformed{"R@x", "'x' is not a frame number"},
        Malformed{"R@-1", "a frame number is missing (frames count from 0 up)"},
        Malformed{"R@-3", "'R@-3': a frame number is missing (frames count from 0 up)"},
        Malformed{"R@1-", "'R@1-': a frame number is missing"},
        Malformed{"R@1-2-3", "'2-3' is not a frame number"},
        Malformed{"R@99999999999999999999999", "frame 99999999999999999999999 is too large"},
        Malformed{"R@1,", "item 2 is empty (a comma at the end)"},
        Malformed{"R@1,,L@2", "item 2 is empty (two commas in a row)"},
        Malformed{",R@1", "item 1 is empty"}, Malformed{"+R@1", "an empty key name"},
        Malformed{"R+@1", "an empty key name"}, Malformed{"@1", "an empty key name"},
        Malformed{"R@ 1", "is not a frame number"}, Malformed{"TOUCH@1", "unknown key 'TOUCH'"},
        Malformed{"TOUCH=5@1", "a touch is TOUCH=X:Y"},
        Malformed{"TOUCH=:5@1", "the touch's x '' is not a whole number"},
        Malformed{"TOUCH=5:y@1", "the touch's y 'y' is not a whole number"},
        Malformed{"TOUCH=-1:5@1", "the touch's x '-1' is not a whole number"},
        Malformed{"TOUCH=256:0@1", "x 256 is off the lower screen (x runs from 0 to 255)"},
        Malformed{"TOUCH=0:192@1", "y 192 is off the lower screen (y runs from 0 to 191)"},
        Malformed{"TOUCH=99999999999:0@1", "is not a whole number"},
        Malformed{"TOUCH=1:1+TOUCH=2:2@1", "touches twice"},
        Malformed{"TOUCH=1:1@1-5,TOUCH=2:2@5",
                  "touches another place in a frame another item touches"}),
    [](const auto& info) { return expected::testName(info.param.script); });

} // namespace
