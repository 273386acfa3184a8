#pragma once
// What runs the demo: a console that runs one displayed frame at a time with the keys held (and
// the lower screen touched) through it and shows two screens. Every back end (the simulated
// console, each emulator) is one file of tools/machine, NAME_machine.cpp, and one row of the table
// in machines.cpp; the viewer, the end-to-end cases, the soak runs and the console figures take
// them from the table, and the scripts and CMake files from its copy that `vexlo-view
// --list-machines` prints.
#include "machine/screens.h"
#include "machine/touch.h"
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

class Machine {
  public:
    virtual ~Machine() = default;
    // keys are KEYPAD_BITS; touch is where the pen is, if down (only on a machine whose kind says
    // it takes a touch), and next where it is in the frame after, where the caller knows (a key
    // script does): a core that takes a touch a frame late is made ready for it. Throws
    // std::runtime_error if the machine fails.
    virtual void runFrame(uint16_t keys, Touch touch, Touch next) = 0;
    // A touch that goes on, as far as the caller knows.
    void runFrame(uint16_t keys, Touch touch) { runFrame(keys, touch, touch); }
    void runFrame(uint16_t keys) { runFrame(keys, Touch{}, Touch{}); }
    // Both screens as they stand after the latest frame.
    virtual const Screens& screens() const = 0;
};

// What the viewer runs unless told: a machine that boots the ROM and costs the least to install
// (Node.js and npm, against DeSmuME's core and the RetroArch it brings).
inline constexpr const char* kDefaultMachine = "melonds";

struct MachineKind {
    const char* name;
    const char* description;
    // Frames by which the screens show a frame's result later than the simulated console does.
    int lag;
    // Boots a ROM file; otherwise it runs the demo compiled into this program.
    bool bootsRom;
    // KEY_LID closes its lid and opening it raises the ARM7's lid-open interrupt, as on a console.
    bool lidInterrupt;
    // It takes a touch of the lower screen, through the ARM7's touch controller.
    bool touch;
    // The emulator it runs, for the facts that are the emulator's (how a touch is calibrated, how
    // a fade darkens): its own name, or the name of the machine it is a variant of.
    const char* emulator;
    // Throws std::runtime_error with a message a user can act on.
    std::unique_ptr<Machine> (*make)(const std::string& rom);
};

inline void PrintTo(const MachineKind& k, std::ostream* os) {
    *os << k.name;
}

// The back ends, the simulated console first.
const std::vector<MachineKind>& machineKinds();
// The row called name; throws UnknownMachine naming the ones there are.
const MachineKind& machineKind(const std::string& name);
// "sim, desmume, melonds"; or only those that boot a ROM, "desmume, melonds".
std::string machineNames(bool romBootersOnly = false);
// The table for scripts, a machine a line: its name, its emulator and what it does of
// "boots-rom", "touch" and "lid-interrupt" ("desmume desmume boots-rom touch").
std::string machineList();

struct UnknownMachine : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
