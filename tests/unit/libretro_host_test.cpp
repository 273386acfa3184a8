// The libretro host as strict with a core as the melonDS path is: a frame that is not both screens
// stacked at the console's size is refused with its size and the options that lay it out, and a
// description that names a pixel format the host cannot convert is refused before the core loads.
#include "machine/desmume_core.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool desmumeInstalled() {
    const char* set = std::getenv(desmumeCore().pathSetting);
    return std::filesystem::exists(set && *set ? set : desmumeCore().defaultPath);
}

std::string faultOf(const libretro::CoreDescription& core) {
    try {
        std::unique_ptr<Machine> machine = libretro::makeMachine(core, VEXLO_ROM_PATH);
        for (int frame = 0; frame < 3; ++frame)
            machine->runFrame(0);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(LibretroHost, RefusesAPixelFormatItDoesNotConvert) {
    libretro::CoreDescription core = desmumeCore();
    core.formats.push_back(RETRO_PIXEL_FORMAT_XRGB8888);
    // Refused before the core's file is looked for.
    core.defaultPath = "/nonexistent/core.so";
    EXPECT_EQ(faultOf(core), "the DeSmuME core's description names the pixel format XRGB8888, "
                             "which the libretro host does not convert (it converts RGB565 and "
                             "0RGB1555)");
}

struct Layout {
    const char* option;
    const char* value;
    const char* size;
};

class FramesOfAnotherSize : public ::testing::TestWithParam<Layout> {};

TEST_P(FramesOfAnotherSize, AreRefusedNamingTheSizeAndTheOptions) {
    if (!desmumeInstalled())
        GTEST_SKIP() << "DeSmuME's core is not installed";
    libretro::CoreDescription core = desmumeCore();
    core.options[GetParam().option] = GetParam().value;
    EXPECT_EQ(faultOf(core), std::string("the DeSmuME core's frame is ") + GetParam().size +
                                 ", not 256x384 (the screens stacked with no gap: its "
                                 "description's desmume_screens_layout, desmume_screens_gap and "
                                 "desmume_internal_resolution lay it out) (frame 0)");
}

INSTANTIATE_TEST_SUITE_P(
    Options, FramesOfAnotherSize,
    ::testing::Values(Layout{"desmume_screens_layout", "left/right", "512x192"},
                      Layout{"desmume_screens_gap", "64", "256x448"},
                      Layout{"desmume_internal_resolution", "512x384", "512x768"}),
    [](const auto& info) { return std::string(info.param.option).substr(8); });

TEST(LibretroHost, TakesItsOwnDescriptionsFrames) {
    if (!desmumeInstalled())
        GTEST_SKIP() << "DeSmuME's core is not installed";
    EXPECT_EQ(faultOf(desmumeCore()), "");
}

} // namespace
