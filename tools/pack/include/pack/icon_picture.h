#pragma once
// A user's picture as the ROM's icon: a 32x32 PNG, each pixel's colour brought to the console's
// 15 bits, pixels at least half transparent as palette entry 0 (transparent). Fifteen colours or
// fewer are kept exactly; more are reduced to the fifteen most used, each other colour drawn as
// the nearest of those.
#include "pack/banner.h"
#include <string>

// Colours an icon holds beside transparency (palette entry 0).
inline constexpr int kIconColours = 15;

struct PictureIcon {
    banner::Icon icon;
    int colours;    // distinct opaque colours in the picture, after bringing them to 15 bits
    int partlySeen; // pixels neither opaque nor transparent, made one or the other
};

// Throws PackError in one line: unreadable, not a PNG, damaged, or not 32x32.
PictureIcon iconFromPng(const std::string& path);

// The icon as 8-bit RGBA pixels, row by row: what --info --icon-png writes.
std::vector<uint8_t> iconRgba(const banner::Icon& icon);
