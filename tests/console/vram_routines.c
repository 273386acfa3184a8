// memset, memcpy and memmove into VRAM, which drops 8-bit stores: a table of fills, copies and
// overlapping moves at every start offset within a word and lengths 0 to 33 and large, over a
// background, then a plain clearing loop that GCC turns into a memset; on the upper screen (the
// sub engine's bitmap) calls of sizes 1 to 8 that the compiler knows, which it would expand into
// byte stores of its own were the kit's flags not keeping them calls, from pointers whose
// alignment it knows and from one it cannot see. vram_routines_check.py does the same to the same
// backgrounds and compares both screens, pixel for pixel. Built at -O0, -O2 and -O3, with CMake
// and by hand.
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
    SMALL_SLOT = 16,
    SMALL_KINDS = 4, // memset, memcpy, memmove from one byte on, memmove from one byte back
    SMALL_SIZES = 8,
    SMALL_CASES = SMALL_KINDS * SMALL_SIZES * 4,
    DMA_BASE = 2 * SMALL_CASES * SMALL_SLOT,
    DMA_SLOT = 32,
};
// Palette RAM and OAM drop 8-bit stores as VRAM does: fills and copies with a lone byte at an
// end, over a pattern, then both copied whole onto the upper screen after the DMA cases.
#define PALETTE ((u8*)0x05000000)
#define OAM ((u8*)0x07000000)
enum { TABLE_BYTES = 512, TABLES_BASE = DMA_BASE + 2 * 10 * DMA_SLOT };
static const int kTableCases[4][3] = {{3, 0, 5}, {64 + 1, 0, 1}, {130, 3, 7}, {201, 1, 2}};
// DMA fills and copies that start or end on a byte: (destination offset, source offset, length).
// The last two start on a halfword: a word transfer there would write elsewhere.
enum { DMA_CASES = 10 };
static const int kDmaCases[DMA_CASES][3] = {{0, 0, 7}, {1, 0, 6}, {1, 0, 7}, {2, 0, 5}, {3, 1, 9},
                                            {0, 1, 6}, {1, 3, 2}, {0, 0, 1}, {2, 0, 8}, {0, 2, 12}};
static const int kShifts[8] = {1, -1, 2, -2, 3, -3, 36, -36};
static const int kMoveLengths[9] = {0, 1, 2, 3, 4, 5, 8, 17, 33};
static const int kBigCopies[6][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {0, 2}, {2, 3}};
static const int kBigShifts[6] = {1, -1, 2, -2, 40, -40};

// Word-aligned, so that each case's offsets from it are the offsets within a word.
static u8 source[1100] __attribute__((aligned(4)));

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

// Every kind of call with each size from 1 to 8 written out, at each offset within a word: case
// (kind, size, offset) in slot (kind * 8 + size - 1) * 4 + offset, its value or source byte from
// that slot's number.
#define SMALL_SIZE(at, kind, n)                                                                    \
    for (int offset = 0; offset < 4; ++offset) {                                                   \
        const int slot = ((kind)*SMALL_SIZES + (n)-1) * 4 + offset;                                \
        u8* to = (at) + slot * SMALL_SLOT + 4 + offset;                                            \
        if ((kind) == 0)                                                                           \
            memset(to, 0x80 | slot, n);                                                            \
        else if ((kind) == 1)                                                                      \
            memcpy(to, source + slot, n);                                                          \
        else                                                                                       \
            memmove(to, (u8*)((uintptr_t)to + ((kind) == 2 ? 1 : -1)), n);                         \
    }
#define SMALL_KIND(at, kind)                                                                       \
    SMALL_SIZE(at, kind, 1)                                                                        \
    SMALL_SIZE(at, kind, 2)                                                                        \
    SMALL_SIZE(at, kind, 3)                                                                        \
    SMALL_SIZE(at, kind, 4)                                                                        \
    SMALL_SIZE(at, kind, 5)                                                                        \
    SMALL_SIZE(at, kind, 6)                                                                        \
    SMALL_SIZE(at, kind, 7)                                                                        \
    SMALL_SIZE(at, kind, 8)
#define SMALL_CALLS(at) SMALL_KIND(at, 0) SMALL_KIND(at, 1) SMALL_KIND(at, 2) SMALL_KIND(at, 3)

// At an address the compiler sees: it knows the alignment of every call.
static void smallCallsSeen(void) {
    u8* at = (u8*)VRAM_SUB;
    SMALL_CALLS(at)
}

// At one it cannot see.
static __attribute__((noinline)) void smallCallsUnseen(u8* at) {
    SMALL_CALLS(at)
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

    videoSetSubBitmap();
    for (int i = 0; i < SCREEN_PIXELS; ++i)
        ((vu16*)VRAM_SUB)[i] = (u16)(SUB_OPAQUE | (i * 0x9E37 + 0x1234));
    smallCallsSeen();
    smallCallsUnseen((u8*)VRAM_SUB + unseen(SMALL_CASES * SMALL_SLOT));
    u8* sub = (u8*)VRAM_SUB + DMA_BASE;
    for (int c = 0; c < DMA_CASES; ++c) {
        dmaFillHalfWords((u16)(0xA1B2 + c), sub + 2 * c * DMA_SLOT + 4 + kDmaCases[c][0],
                         unseen(kDmaCases[c][2]));
        dmaCopy(source + kDmaCases[c][1], sub + (2 * c + 1) * DMA_SLOT + 4 + kDmaCases[c][0],
                unseen(kDmaCases[c][2]));
    }
    u8* tables[2] = {PALETTE, OAM};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < TABLE_BYTES / 2; ++i)
            ((vu16*)tables[t])[i] = (u16)(i * 0x3B1D + 0x0F0F * t);
        for (int c = 0; c < 4; ++c) {
            if (c % 2 == 0)
                memset(tables[t] + kTableCases[c][0], 0xA5 + c, unseen(kTableCases[c][2]));
            else
                memcpy(tables[t] + kTableCases[c][0], source + kTableCases[c][1],
                       unseen(kTableCases[c][2]));
        }
        memcpy((u8*)VRAM_SUB + TABLES_BASE + t * TABLE_BYTES, tables[t], TABLE_BYTES);
    }

    for (;;)
        swiWaitForVBlank();
}
