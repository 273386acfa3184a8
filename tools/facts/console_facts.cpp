// vexlo-console-facts: the console facts every language but C++ needs, written from the headers
// that hold them (nds/io.h, nds/memory_map.h, nds/keys.h, nds/video.h) as the compiler reads them,
// into console.mjs, console_facts.py and console_facts.sh; and the front ends' controls and pace
// rule (frontend/controls.h) into frontend.mjs, for the web page (common/generated_copies.h).
#include "common/generated_copies.h"
#include "frontend/controls.h"
#include "nds/io.h"
#include "nds/keys.h"
#include "nds/memory_map.h"
#include "nds/types.h"
#include "nds/video.h"
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct Number {
    const char* name;
    std::string literal; // the same in all three languages
    const char* about;
};

std::string hex(unsigned long v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", v);
    return text;
}
// The fewest digits from which every language reads back the very double the C++ tools use.
std::string exact(double v) {
    char text[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v)
            break;
    }
    return text;
}

// What the scripts and the web page use, and nothing else: a fact no other language reads stays
// in the headers alone.
const Number kNumbers[] = {
    {"SCREEN_WIDTH", std::to_string(SCREEN_WIDTH), "each screen's width in pixels"},
    {"SCREEN_HEIGHT", std::to_string(SCREEN_HEIGHT), "each screen's height in pixels"},
    {"SCREEN_PIXELS", std::to_string(SCREEN_PIXELS), "one screen's pixel count"},
    {"WHITE", hex(kWhite), "the 15-bit pixel with every channel full"},
    {"RGB15_MASK", hex(RGB15_MASK), "a pixel's colour bits; bit 15 is no colour"},
    {"BUS_CLOCK_HZ", std::to_string(BUS_CLOCK_HZ), "the bus clock"},
    {"FRAME_BUS_CYCLES", std::to_string(FRAME_BUS_CYCLES), "bus cycles a frame"},
    {"FRAMES_PER_SECOND", exact(FRAMES_PER_SECOND), "the bus clock over a frame's cycles"},
    {"MAIN_RAM_BASE", hex(MAIN_RAM_BASE), "main RAM"},
    {"MAIN_RAM_SIZE", hex(MAIN_RAM_SIZE), "its size in bytes"},
    {"IO_BASE", hex(IO_BASE), "the I/O registers"},
    {"VRAM_A_ADDR", hex(VRAM_A_ADDR), "VRAM bank A, as the CPU writes it"},
    {"ITCM_BASE", hex(ITCM_BASE), "where the ARM9's code memory starts"},
    {"ITCM_SIZE", hex(ITCM_SIZE), "its size in bytes"},
};

struct Key {
    const char* name;
    unsigned bit;
};
#define NDS_KEY_ROW(name, bit) {#name, bit},
const Key kKeys[] = {NDS_KEYS(NDS_KEY_ROW)};
#undef NDS_KEY_ROW

std::string madeBy(const char* mark) {
    return generatedBy(mark, "vexlo-console-facts", "tools/facts/console_facts.cpp",
                       "the console's headers");
}

std::string javaScript() {
    std::ostringstream s;
    s << madeBy("//");
    for (const Number& n : kNumbers)
        s << "export const " << n.name << " = " << n.literal << "; // " << n.about << "\n";
    s << "// Each console key's bit, by its name.\n"
         "export const KEYS = {\n";
    for (const Key& k : kKeys)
        s << "  " << k.name << ": " << k.bit << ",\n";
    s << "};\n";
    return s.str();
}

std::string python() {
    std::ostringstream s;
    s << madeBy("#");
    for (const Number& n : kNumbers)
        s << n.name << " = " << n.literal << "  # " << n.about << "\n";
    return s.str();
}

// The shell has no fractions: FRAMES_PER_SECOND is a word for awk or Python to read.
std::string shell() {
    std::ostringstream s;
    s << madeBy("#") << "# Sourced by the shell scripts (. console_facts.sh).\n";
    for (const Number& n : kNumbers)
        s << n.name << "=" << n.literal << " # " << n.about << "\n";
    return s.str();
}

// Each console key's keyboard keys and controller button, in the tables' order.
std::string frontEnd() {
    std::ostringstream s;
    s << generatedBy("//", "vexlo-console-facts", "tools/facts/console_facts.cpp",
                     "tools/frontend/include/frontend/controls.h")
      << "// The keyboard's keys for each console key, as a browser names them "
         "(KeyboardEvent.key).\n"
         "export const KEYBOARD = {\n";
    for (const Key& k : kKeys) {
        std::string names;
        for (const controls::KeyboardKey& key : controls::kKeyboard)
            if (key.key == 1u << k.bit)
                names += std::string(names.empty() ? "" : ", ") + "'" + key.name + "'";
        if (!names.empty())
            s << "  " << k.name << ": [" << names << "],\n";
    }
    s << "};\n"
         "// Each console key's button in a controller's standard mapping, by where it sits.\n"
         "export const PAD = {\n";
    for (const controls::ControllerButton& b : controls::kController)
        s << "  " << controls::keyName(b.key) << ": " << b.standard << ",\n";
    s << "};\n"
         "// The pace is judged over each run of PACE_FRAMES frames shown but the first, and said\n"
         "// to be slow, once, below PACE_FLOOR of the console's frame rate.\n"
         "export const PACE_FRAMES = "
      << controls::kPaceFrames << ";\nexport const PACE_FLOOR = " << exact(controls::kPaceFloor)
      << ";\n";
    return s.str();
}

const GeneratedCopy kCopies[] = {
    {"console.mjs", javaScript},
    {"frontend.mjs", frontEnd},
    {"console_facts.py", python},
    {"console_facts.sh", shell},
};

} // namespace

int main(int argc, char** argv) {
    return generatedCopiesMain("vexlo-console-facts", "the console's headers", kCopies, argc, argv);
}
