#pragma once
// The pictures the demo can show on its lower screen, and their expected pixels, from the
// rasterisers' closed forms (reference_lines.h) on the demo's segment: nothing under test makes
// them. tests/pictures writes them as files for the checks in other languages.
#include "machine/screens.h"
#include "nds/io.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace expected {

// The demo's segment, from (kDemoX0, kDemoY0) to (kDemoX1, kDemoY1).
inline constexpr int kDemoX0 = 5, kDemoY0 = 5, kDemoX1 = 200, kDemoY1 = 160;
// One screen's pixels.
typedef std::array<uint16_t, SCREEN_PIXELS> Screen;

// Named "aliased", "antialiased" and "blank" (all black) in the end-to-end cases and by the
// window check; the one-letter forms p, w and - spell a run of frames in the tests' tables.
enum class Picture { aliased, antialiased, blank };
inline constexpr Picture kPictures[] = {Picture::aliased, Picture::antialiased, Picture::blank};

const char* nameOf(Picture p);
char letterOf(Picture p);
// Throws std::invalid_argument for a name that is not a picture's.
Picture pictureNamed(const std::string& name);

// The lower screen: black with the segment drawn, or all black.
const Screen& screenOf(Picture p);
// Both screens as the console shows the picture: the upper one white (its engine is off).
Screens bothScreensOf(Picture p);
// Which picture 256x192 pixels hold, if any.
std::optional<Picture> classify(const uint16_t* pixels);
// Its letter, or '?' for none.
char letterOf(const uint16_t* pixels);

struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
};

struct Column {
    int x, y;         // the upper pixel
    int upper, lower; // grey levels of (x, y) and (x, y + 1)
};

std::vector<Column> antialiasedColumns();

// Where two pictures differ, for a failure message: the first few differing pixels.
std::string describeDifference(const uint16_t* actual, const uint16_t* wanted, int count);

} // namespace expected
