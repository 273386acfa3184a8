#pragma once
// A row of measured figures on a screen, for a harness that can only read the screen: a marker
// pixel, then each figure as two 15-bit pixels, low bits first. The console's benchmark and
// profiling code write rows; the host's console figures read them back.
#ifndef __cplusplus
// C++ only: the measured figures of vexlo's own benchmark ROMs.
#error "nds/figures.h is C++ only; a C program includes nds.h"
#endif
#include "nds/io.h"
#include "nds/types.h"

inline constexpr u16 FIGURES_MARKER = 0x2A5A;
// Figures a row of the screen holds after its marker, two pixels each.
inline constexpr int kFiguresPerRow = (SCREEN_WIDTH - 1) / 2;

// Starts a row: its marker.
inline void startFigures(u16* row) {
    row[0] = FIGURES_MARKER;
}

inline void writeFigure(u16* row, int index, u32 value) {
    row[1 + 2 * index] = static_cast<u16>(value & RGB15_MASK);
    row[2 + 2 * index] = static_cast<u16>((value >> 15) & RGB15_MASK);
}

inline bool holdsFigures(const u16* row) {
    return row[0] == FIGURES_MARKER;
}

inline u32 readFigure(const u16* row, int index) {
    return static_cast<u32>(row[1 + 2 * index]) | static_cast<u32>(row[2 + 2 * index]) << 15;
}

// The profiling wait's row: the last of bank A, which the demo's segment never reaches. Its
// figures, in bus cycles from a wait's return to the next wait, and in frames.
inline constexpr int kProfileFiguresRow = SCREEN_HEIGHT - 1;
inline constexpr int kLongestToggleFigure = 0, kLongestIdleFigure = 1, kFramesFigure = 2,
                     kTogglesFigure = 3;
