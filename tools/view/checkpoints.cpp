/*
 * Holds a run's frames against kept PNG pictures, or writes those pictures from the run. The
 * constructor loads each picture up front as console pixels; after() is then called with each
 * finished frame and compares the screens with the pictures named for it. A mismatch is printed,
 * drawn as three panels and remembered in differed_, from which the exit status comes. When
 * writing, nothing is loaded and expected_ stays empty. Comparing and drawing both mask with
 * RGB15_MASK, so the count and the marked pixels agree.
 */
#include "checkpoints.h"
#include "common/output_file.h"
#include "common/png_file.h"
#include "common/standard_streams.h"
#include "options.h"
#include "screenshot.h"
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace {

// Both screens stacked, the upper one first, as they lie in Screens.
constexpr int kFrameHeight = 2 * SCREEN_HEIGHT;
// The difference picture: three panels (expected, actual, the differences) at this scale, apart
// by a gap, and the actual picture dimmed under the marks.
constexpr int kDiffScale = 2;
// In pixels of the finished picture, not multiplied by kDiffScale.
constexpr int kGap = 8;

// Gives a colour both ways: widened to 8 bits a channel, as an image editor shows it, and as the
// console's own halfword.
std::string colourText(uint16_t p) {
    uint8_t c[3];
    widenPixel(p, c);
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x (%#06x)", c[0], c[1], c[2], p);
    return text;
}

// A PNG of both screens at a whole scale, as console pixels: each square's top left pixel, its 8
// bits a channel taken to 5.
Screens readPicture(const std::string& path) {
    RgbaImage image;
    try {
        image = readPng(path, "expected picture", SCREEN_WIDTH * 16, kFrameHeight * 16);
    } catch (const std::runtime_error& e) {
        // An expected picture that cannot be read counts as a mistake in the command line, so the
        // error changes type here and main ends with the usage status.
        throw UsageError(e.what());
    }
    // The division rounds down, so the size is multiplied back to catch a remainder: a width of
    // 600 gives scale 2, and 512 is not 600. A width under 256 gives 0, refused by scale < 1. The
    // height must fit the same scale.
    const int scale = image.width / SCREEN_WIDTH;
    if (scale < 1 || image.width != SCREEN_WIDTH * scale || image.height != kFrameHeight * scale)
        throw UsageError("expected picture " + path + " is " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + ", not both screens (" +
                         std::to_string(SCREEN_WIDTH) + "x" + std::to_string(kFrameHeight) +
                         ", or a whole multiple of it)");
    Screens screens{};
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Four bytes a pixel. At scale 2, screen pixel (3, 1) is read at (6, 2) of a picture
            // 512 wide, byte 4 * (2 * 512 + 6) = 4120.
            const uint8_t* p =
                &image.pixels[4 * (size_t(y * scale) * size_t(image.width) + size_t(x * scale))];
            screens[size_t(y * SCREEN_WIDTH + x)] = narrowPixel(p);
        }
    return screens;
}

// For kept/a.png at frame 10 this gives a.frame10.diff.png inside dir. The frame number keeps
// apart the drawings of one picture expected at several frames.
std::string diffPath(const std::string& dir, const Checkpoint& c) {
    const std::string stem = std::filesystem::path(c.path).stem().string();
    return (std::filesystem::path(dir) / (stem + ".frame" + std::to_string(c.frame) + ".diff.png"))
        .string();
}

// With screens 256 wide, a panel is 512 and the whole picture 3 * 512 + 2 * 8 = 1552 wide. The
// lambda fills one row of it at a time.
void writeDifference(const std::string& path, const Screens& expected, const Screens& actual) {
    const int panel = SCREEN_WIDTH * kDiffScale;
    const int width = 3 * panel + 2 * kGap;
    OutputFile out(path);
    writeRgbPng(out, width, kFrameHeight * kDiffScale, [&](int y, uint8_t* rgb) {
        // The loop below never touches the gap columns, so they keep this grey.
        std::fill_n(rgb, 3 * width, uint8_t(128));
        const size_t row = size_t(y / kDiffScale) * SCREEN_WIDTH;
        for (int x = 0; x < panel; ++x) {
            const size_t i = row + size_t(x / kDiffScale);
            const uint16_t want = expected[i] & RGB15_MASK, got = actual[i] & RGB15_MASK;
            const uint16_t shown[3] = {want, got, got};
            for (int k = 0; k < 3; ++k) {
                // Panels start at columns 0, 520 and 1040, three bytes a pixel.
                uint8_t* at = rgb + 3 * (k * (panel + kGap) + x);
                uint8_t c[3];
                widenPixel(shown[k], c);
                if (k == 2) {
                    // Every differing pixel magenta, the rest dimmed to a quarter.
                    for (uint8_t& v : c)
                        v = uint8_t(v / 4);
                    if (want != got)
                        c[0] = 255, c[1] = 0, c[2] = 255;
                }
                std::copy_n(c, 3, at);
            }
        }
    });
    out.commit();
}

} // namespace

Checkpoint parseCheckpoint(const std::string& text) {
    // Only the first colon divides, so the file's path may hold others.
    const std::string::size_type colon = text.find(':');
    uint64_t frame = 0;
    // Without a colon the range is empty, which keeps the parse within the text until the test
    // below refuses it.
    const char* end = text.data() + (colon == std::string::npos ? 0 : colon);
    // from_chars takes no space or sign for an unsigned value and reports overflow. For
    // "10a:x.png" it stops at the a, short of end, and that is refused too.
    const auto [stop, error] = std::from_chars(text.data(), end, frame);
    if (colon == std::string::npos || colon == 0 || error != std::errc() || stop != end ||
        colon + 1 == text.size())
        throw UsageError("--expect " + text + ": not FRAME:FILE.png (a frame from 0, as 10:a.png)");
    return {frame, text.substr(colon + 1)};
}

Checkpoints::Checkpoints(std::vector<Checkpoint> checkpoints, bool writeExpected,
                         std::string diffDir, int scale)
    : checkpoints_(std::move(checkpoints)), writeExpected_(writeExpected),
      diffDir_(std::move(diffDir)), scale_(scale) {
    for (const Checkpoint& c : checkpoints_) {
        if (writeExpected_) {
            // symlink_status does not follow links, so even a link to a missing file counts as
            // there.
            if (std::filesystem::exists(std::filesystem::symlink_status(c.path)))
                throw UsageError("--write-expected: " + c.path +
                                 " is there already, and a kept picture is never written over: "
                                 "remove it to write it anew");
            continue;
        }
        expected_.push_back({c, readPicture(c.path)});
    }
}

// Also 0 when there are no checkpoints; empty() tells the two cases apart.
uint64_t Checkpoints::lastFrame() const {
    uint64_t last = 0;
    for (const Checkpoint& c : checkpoints_)
        last = std::max(last, c.frame);
    return last;
}

// Frames are matched by equality, so a checkpoint whose frame is never passed in is neither
// compared nor written, and status() does not show it.
void Checkpoints::after(uint64_t frame, const Screens& screens) {
    if (writeExpected_) {
        for (const Checkpoint& c : checkpoints_)
            if (c.frame == frame) {
                OutputFile out(c.path);
                writePng(out, screens, scale_);
                out.commit();
                printLine(c.path);
            }
        return;
    }
    for (const Expected& e : expected_) {
        if (e.at.frame != frame)
            continue;
        // differing++ runs only for a pixel that differs, and its old value is 0 just once, so
        // first keeps the earliest index while the count goes on.
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < screens.size(); ++i)
            if ((screens[i] & RGB15_MASK) != (e.screens[i] & RGB15_MASK) && differing++ == 0)
                first = i;
        if (differing == 0)
            continue;
        // Never reset, so one mismatch settles the status. It is set before the drawing, whose
        // failure therefore cannot hide it.
        differed_ = true;
        const std::string diff = diffPath(diffDir_, e.at);
        // Index 50000 gives x = 80 and y = 195, which is row 3 of the lower screen.
        const size_t x = first % SCREEN_WIDTH, y = first / SCREEN_WIDTH;
        const bool upper = y < size_t(SCREEN_HEIGHT);
        // If the drawing fails, the reason takes the place of its path in the message and the run
        // goes on.
        std::string drawn = diff;
        try {
            writeDifference(diff, e.screens, screens);
        } catch (const std::runtime_error& error) {
            drawn = std::string("not drawn: ") + error.what();
        }
        std::fprintf(stderr,
                     "vexlo-view: frame %llu differs from %s: %zu pixels; the first on the %s "
                     "screen, (%zu, %zu), is %s where the picture has %s (the difference: %s)\n",
                     static_cast<unsigned long long>(frame), e.at.path.c_str(), differing,
                     upper ? "upper" : "lower", x, upper ? y : y - SCREEN_HEIGHT,
                     colourText(screens[first] & RGB15_MASK).c_str(),
                     colourText(e.screens[first] & RGB15_MASK).c_str(), drawn.c_str());
    }
}
