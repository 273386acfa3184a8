// memset, memcpy and memmove into VRAM, which drops 8-bit stores: a table of fills, copies and
// overlapping moves at every start offset within a word and lengths 0 to 33 and large, over a
// background, then a plain clearing loop that GCC turns into a memset. vram_routines_check.py
// does the same to the same background and compares the lower screen, pixel for pixel. Built at
// -O0, -O2 and -O3.
#include <nds.h>
#include <string.h>

// The region each group of cases has in the lower screen's bytes, all of them in turn; the check
// has the same.
enum {
    SET_SLOT = 64,
    SET_BASE = 0,
    COPY_SLOT = 64,
    COPY_BASE = SET_BASE + 4 * 34 * SET_SLOT,
    MOVE_SLOT = 128,
    MOVE_BASE = COPY_BASE + 4 * 4 * 34 * COPY_SLOT,
    BIG_SET_SLOT = 1024,
    BIG_SET_BASE = MOVE_BASE + 8 * 4 * 9 * MOVE_SLOT,
    BIG_COPY_SLOT = 1024,
    BIG_COPY_BASE = BIG_SET_BASE + 4 * BIG_SET_SLOT,
    BIG_MOVE_SLOT = 1184,
    BIG_MOVE_BASE = BIG_COPY_BASE + 6 * BIG_COPY_SLOT,
    CLEAR_BASE = BIG_MOVE_BASE + 6 * BIG_MOVE_SLOT,
    CLEAR_PIXELS = 283,
    BIG = 1000,
};
static const int kShifts[8] = {1, -1, 2, -2, 3, -3, 36, -36};
static const int kMoveLengths[9] = {0, 1, 2, 3, 4, 5, 8, 17, 33};
static const int kBigCopies[6][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {0, 2}, {2, 3}};
static const int kBigShifts[6] = {1, -1, 2, -2, 40, -40};

static u8 source[1100];

// Lengths and values the compiler cannot see, so that every call reaches the kit's routines and
// none is expanded inline.
static size_t unseen(size_t n) {
    volatile size_t v = n;
    return v;
}

static void clearPixels(u16* p, int n) {
    for (int i = 0; i < n; ++i)
        p[i] = 0;
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    u8* screen = (u8*)VRAM_A;
    for (int i = 0; i < SCREEN_PIXELS; ++i)
        ((vu16*)VRAM_A)[i] = (u16)(i * 0x9E37 + 0x1234);
    for (int i = 0; i < (int)sizeof source; ++i)
        source[i] = (u8)(i * 37 + 11);

    int k = 0;
    for (int offset = 0; offset < 4; ++offset)
        for (int n = 0; n < 34; ++n, ++k)
            memset(screen + SET_BASE + k * SET_SLOT + offset, (int)unseen(k * 7 + 1), unseen(n));
    k = 0;
    for (int to = 0; to < 4; ++to)
        for (int from = 0; from < 4; ++from)
            for (int n = 0; n < 34; ++n, ++k)
                memcpy(screen + COPY_BASE + k * COPY_SLOT + to, source + from + k % 50, unseen(n));
    k = 0;
    for (int s = 0; s < 8; ++s)
        for (int offset = 0; offset < 4; ++offset)
            for (int n = 0; n < 9; ++n, ++k) {
                u8* to = screen + MOVE_BASE + k * MOVE_SLOT + 44 + offset;
                memmove(to, to - kShifts[s], unseen(kMoveLengths[n]));
            }
    for (int offset = 0; offset < 4; ++offset)
        memset(screen + BIG_SET_BASE + offset * BIG_SET_SLOT + offset, 0x5A + offset, unseen(BIG));
    for (int c = 0; c < 6; ++c)
        memcpy(screen + BIG_COPY_BASE + c * BIG_COPY_SLOT + kBigCopies[c][0],
               source + kBigCopies[c][1], unseen(BIG));
    for (int c = 0; c < 6; ++c) {
        u8* to = screen + BIG_MOVE_BASE + c * BIG_MOVE_SLOT + 140 + c % 4;
        memmove(to, to - kBigShifts[c], unseen(BIG));
    }
    // From a pixel 2 past a word: at -O2 and -O3 GCC makes this loop a memset.
    clearPixels((u16*)(screen + CLEAR_BASE + 2), (int)unseen(CLEAR_PIXELS));

    for (;;)
        swiWaitForVBlank();
}
