// The ROM in Debian's DeSmuME libretro core, loaded into this process: its description for the
// libretro host.
#include "machine/desmume_core.h"
#include "machine/libretro_buttons.h"
#include "nds/io.h"

const libretro::CoreDescription& desmumeCore() {
    static const libretro::CoreDescription core = {
        .name = "DeSmuME",
        .pathSetting = "VEXLO_DESMUME_CORE",
        // Debian's multiarch folder for this build's architecture (x86_64-linux-gnu,
        // aarch64-linux-gnu).
        .defaultPath = "/usr/lib/" VEXLO_LIBRARY_ARCHITECTURE "/libretro/desmume_libretro.so",
        .package = "libretro-desmume",
        // The interpreter for determinism, the two screens stacked with no gap at the console's own
        // size, and the pointer as a touch (as a mouse, the core would draw its cursor onto the
        // lower screen).
        .options =
            {
                {"desmume_cpu_mode", "interpreter"},
                {"desmume_screens_layout", "top/bottom"},
                {"desmume_screens_gap", "0"},
                {"desmume_pointer_mouse", "enable"},
                {"desmume_pointer_type", "touch"},
                {"desmume_internal_resolution",
                 std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT)},
                {"desmume_frameskip", "0"},
                {"desmume_num_cores", "1"},
                {"desmume_load_to_memory", "enable"},
                {"desmume_advanced_timing", "enable"},
                {"desmume_firmware_language", "English"},
                {"desmume_mic_mode", "internal"},
            },
        // "Lid Close/Open" flips the lid at each press.
        .lid = libretro::Lid::TogglesOnPress,
        .lidButton = kDesmumeLidButton,
        .formats = {RETRO_PIXEL_FORMAT_RGB565, RETRO_PIXEL_FORMAT_0RGB1555},
        .frameOptions = "desmume_screens_layout, desmume_screens_gap and "
                        "desmume_internal_resolution",
        // It writes a save file beside the ROM.
        .romLoad = libretro::RomLoad::FromTemporaryCopy,
        .touch = libretro::Touching::Pointer,
    };
    return core;
}

std::unique_ptr<Machine> makeDeSmuMEMachine(const std::string& rom) {
    return libretro::makeMachine(desmumeCore(), rom);
}
