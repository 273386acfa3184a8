// vexlo-core-buttons: the melonDS core's button for each console key (machine/libretro_buttons.h),
// written into melonds-buttons.mjs for the frontend that drives the core from JavaScript
// (common/generated_copies.h).
#include "common/generated_copies.h"
#include "machine/libretro_buttons.h"
#include "nds/keys.h"
#include <sstream>
#include <string>

namespace {

struct Key {
    const char* name;
    unsigned mask;
};
// The row's name becomes the string the script uses, and its bit number a mask: bit 3 gives 8.
#define NDS_KEY_ROW(name, bit) {#name, 1u << bit},
const Key kKeys[] = {NDS_KEYS(NDS_KEY_ROW)};
#undef NDS_KEY_ROW

std::string javaScript() {
    std::ostringstream s;
    s << generatedBy("//", "vexlo-core-buttons", "tools/machine/core_buttons.cpp",
                     "machine/libretro_buttons.h")
      << "// The libretro joypad button that presses each console key in the melonDS core, by the\n"
         "// key's name; a key without one is missing. The lid's is the core's \"Close lid\", "
         "held\n"
         "// while the lid is closed.\n"
         "export const MELONDS_BUTTONS = {\n";
    for (const Key& k : kKeys) {
        // The lid is tested first because kJoypadButtons has no row for it: joypadButtonOf would
        // return -1 and the loop would drop the lid from the output.
        const int button = k.mask == KEY_LID ? int(kMelonDsLidButton) : joypadButtonOf(k.mask);
        // The test is >= 0, not > 0, since libretro numbers its B button 0; only -1 means that no
        // button presses the key.
        if (button >= 0)
            s << "  " << k.name << ": " << button << ",\n";
    }
    s << "};\n";
    return s.str();
}

// The function itself is stored, not its text, so the row builds nothing until javaScript is
// called.
const GeneratedCopy kCopies[] = {{"melonds-buttons.mjs", javaScript}};

} // namespace

int main(int argc, char** argv) {
    return generatedCopiesMain("vexlo-core-buttons", "machine/libretro_buttons.h", kCopies, argc,
                               argv);
}
