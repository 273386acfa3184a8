#pragma once
// The demo's two expected pictures, read from fixtures that the code under test did not write.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace expected {

inline constexpr int kWidth = 256;
inline constexpr int kHeight = 192;
typedef std::array<uint16_t, kWidth * kHeight> Picture;

struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
};

struct Column {
    int x, y;         // the upper pixel
    int upper, lower; // grey levels of (x, y) and (x, y + 1)
};

std::vector<Pixel> aliasedPixels();
std::vector<Column> antialiasedColumns();

inline uint16_t grey(int level) {
    return uint16_t(level * 1057);
}

// Black with the segment drawn.
Picture aliasedPicture();
Picture antialiasedPicture();

// Which picture 256x192 pixels hold: 'p' the aliased one, 'w' the anti-aliased one, '?' neither.
char classify(const uint16_t* pixels);

// Where two pictures differ, for a failure message: the first few differing pixels.
std::string describeDifference(const uint16_t* actual, const uint16_t* wanted, int count);

} // namespace expected
