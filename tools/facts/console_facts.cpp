// vexlo-console-facts: the console facts every language but C++ needs, written from the headers
// that hold them (nds/io.h, nds/memory_map.h, nds/keys.h, nds/video.h) and the cores' key map
// (machine/libretro_buttons.h), as the compiler reads them. The copies stand in this folder so
// that modules and scripts import them by a path that exists in the source tree; the build
// checks them on every run and fails on one that no longer says what the headers say.
//   vexlo-console-facts --write DIR   write console.mjs, console_facts.py and console_facts.sh
//   vexlo-console-facts --check DIR   exit 1 naming each of them that differs
#include "common/output_file.h"
#include "common/read_file.h"
#include "machine/libretro_buttons.h"
#include "nds/io.h"
#include "nds/keys.h"
#include "nds/memory_map.h"
#include "nds/types.h"
#include "nds/video.h"
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Number {
    const char* name;
    unsigned long value;
    bool hex;
    const char* about;
};

// What the scripts and the web page use, and nothing else: a fact no other language reads stays
// in the headers alone.
const Number kNumbers[] = {
    {"SCREEN_WIDTH", SCREEN_WIDTH, false, "each screen's width in pixels"},
    {"SCREEN_HEIGHT", SCREEN_HEIGHT, false, "each screen's height in pixels"},
    {"SCREEN_PIXELS", SCREEN_PIXELS, false, "one screen's pixel count"},
    {"WHITE", kWhite, true, "the 15-bit pixel with every channel full"},
    {"BUS_CLOCK_HZ", BUS_CLOCK_HZ, false, "the bus clock"},
    {"BUS_CYCLES_PER_LINE", BUS_CYCLES_PER_LINE, false, "bus cycles a line"},
    {"LINES_PER_FRAME", LINES_PER_FRAME, false, "lines a frame"},
    {"MAIN_RAM_BASE", MAIN_RAM_BASE, true, "main RAM"},
    {"MAIN_RAM_SIZE", MAIN_RAM_SIZE, true, "its size in bytes"},
    {"IO_BASE", IO_BASE, true, "the I/O registers"},
    {"VRAM_A_ADDR", VRAM_A_ADDR, true, "VRAM bank A, as the CPU writes it"},
    {"ITCM_BASE", ITCM_BASE, true, "where the ARM9's code memory starts"},
    {"ITCM_SIZE", ITCM_SIZE, true, "its size in bytes"},
};

struct Key {
    const char* name;
    unsigned bit;
};
#define NDS_KEY_ROW(name, bit) {#name, bit},
const Key kKeys[] = {NDS_KEYS(NDS_KEY_ROW)};
#undef NDS_KEY_ROW

// The melonDS core's button for a key: the lid's is its own, held while the lid is closed.
int melonDsButtonOf(const Key& k) {
    return 1u << k.bit == KEY_LID ? int(kMelonDsLidButton) : joypadButtonOf(1u << k.bit);
}

// The same literal in all three languages.
std::string literal(const Number& n) {
    char text[32];
    std::snprintf(text, sizeof text, n.hex ? "0x%lX" : "%lu", n.value);
    return text;
}

// The first lines of every copy, after the language's comment mark.
std::string madeBy(const char* mark) {
    return std::string(mark) +
           " Made by vexlo-console-facts (tools/facts/console_facts.cpp) from the console's\n" +
           mark + " headers; never edit it: `make facts` writes it again.\n";
}

std::string javaScript() {
    std::ostringstream s;
    s << madeBy("//");
    for (const Number& n : kNumbers)
        s << "export const " << n.name << " = " << literal(n) << "; // " << n.about << "\n";
    s << "// Frames a second: the bus clock over a frame's cycles.\n"
         "export const FRAMES_PER_SECOND = BUS_CLOCK_HZ / (BUS_CYCLES_PER_LINE * "
         "LINES_PER_FRAME);\n"
         "// Each console key by name: its bit, and the libretro joypad button that presses it in\n"
         "// the melonDS core (null for none; the lid's is the core's \"Close lid\", held while\n"
         "// the lid is closed).\n"
         "export const KEYS = {\n";
    for (const Key& k : kKeys) {
        const int button = melonDsButtonOf(k);
        s << "  " << k.name << ": { bit: " << k.bit
          << ", button: " << (button < 0 ? "null" : std::to_string(button)) << " },\n";
    }
    s << "};\n";
    return s.str();
}

std::string python() {
    std::ostringstream s;
    s << madeBy("#");
    for (const Number& n : kNumbers)
        s << n.name << " = " << literal(n) << "  # " << n.about << "\n";
    return s.str();
}

std::string shell() {
    std::ostringstream s;
    s << madeBy("#") << "# Sourced by the shell scripts (. console_facts.sh).\n";
    for (const Number& n : kNumbers)
        s << n.name << "=" << literal(n) << " # " << n.about << "\n";
    return s.str();
}

struct Copy {
    const char* file;
    std::string (*text)();
};
const Copy kCopies[] = {
    {"console.mjs", javaScript},
    {"console_facts.py", python},
    {"console_facts.sh", shell},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "--write") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: vexlo-console-facts --write|--check DIR\n");
        return 2;
    }
    const bool write = std::strcmp(argv[1], "--write") == 0;
    const std::string dir = argv[2];
    int stale = 0;
    try {
        for (const Copy& c : kCopies) {
            const std::string path = dir + "/" + c.file, text = c.text();
            if (write) {
                OutputFile out(path);
                out.write(text.data(), text.size());
                out.commit();
                continue;
            }
            std::vector<uint8_t> now;
            try {
                now = readRegularFile(path, "console facts");
            } catch (const FileError& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            if (std::string(now.begin(), now.end()) != text) {
                std::fprintf(stderr,
                             "%s no longer says what the console's headers say: run `make "
                             "facts` and commit it\n",
                             path.c_str());
                ++stale;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-console-facts: %s\n", e.what());
        return 1;
    }
    return stale ? 1 : 0;
}
