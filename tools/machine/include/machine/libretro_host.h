#pragma once
// One host for every native libretro core: the core loaded with dlopen and driven a frame at a
// time, as its description says (its options, its lid, the pixel formats it may give, how it
// takes a ROM), holding the keys given for each frame and handing back both screens as the
// console's 15-bit pixels. A second native core is a description and a row of the machine table
// (machines.cpp): NAME_machine.cpp holds both, as desmume_machine.cpp does.
#include "machine/machine.h"
#include <libretro-common/libretro.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace libretro {

// How the core's lid button works: pressed once to close the lid and once to open it, or held
// while the lid is closed.
enum class Lid { TogglesOnPress, HeldWhileClosed };

// How the core takes a ROM. By path, the host gives it a temporary copy, which it reads whole as
// it loads and which is removed at once (a core writes a save file beside its ROM): a death that
// no handler sees, while the ROM runs, leaves nothing behind. In memory, it gives the ROM's bytes.
enum class RomLoad { FromTemporaryCopy, InMemory };

// How the core takes a touch of the lower screen: not at all, or as libretro's pointer, a
// position across the whole frame.
enum class Touching { None, Pointer };

struct CoreDescription {
    const char* name;        // in messages: "DeSmuME"
    const char* pathSetting; // the environment variable that names the core's file, if set
    const char* defaultPath; // where its package puts it
    const char* package;     // the Debian package that installs it, said when it is missing
    std::map<std::string, std::string> options;
    Lid lid;
    unsigned lidButton; // the libretro joypad button of the core's lid
    // The pixel formats the core may ask for, of RGB565 and 0RGB1555 (libretro's default): the
    // host converts no other, and refuses a description that names one.
    std::vector<retro_pixel_format> formats;
    // The options that lay out its frame, named when a frame is not both screens stacked at the
    // console's size: "desmume_screens_layout and desmume_screens_gap".
    const char* frameOptions;
    RomLoad romLoad;
    Touching touch;
};

// The core of description booting rom. Throws std::runtime_error with a message a user can act
// on: the description naming a pixel format the host does not convert, the core missing (naming
// its package), unloadable or refusing the ROM; and from runFrame, a frame of another size than
// both screens stacked, naming its size and the options that lay it out. One at a time.
std::unique_ptr<Machine> makeMachine(const CoreDescription& description, const std::string& rom);

} // namespace libretro
