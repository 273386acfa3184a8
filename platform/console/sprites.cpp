// Sprites: each engine's 128 in a copy in main RAM, which oamUpdate sends to OAM by DMA (which
// writes the copy's cache lines back first).
#include "nds/sprites.h"
#include "nds/dma.h"

namespace {

struct SpriteEntry {
    u16 attr0, attr1, attr2, affine;
};

alignas(32) SpriteEntry copies[2][OAM_SPRITES];

SpriteEntry* copyOf(OamEngine engine) {
    return copies[engine == OAM_SUB];
}

u16* oamOf(OamEngine engine) {
    return memoryAt<u16>(engine == OAM_SUB ? OAM_SUB_ADDR : OAM_ADDR);
}

} // namespace

void oamInit(OamEngine engine) {
    SpriteEntry* copy = copyOf(engine);
    for (int i = 0; i < OAM_SPRITES; ++i)
        copy[i] = SpriteEntry{ATTR0_HIDDEN, 0, 0, 0};
    // OAM of zeros would show every sprite at (0, 0) the moment sprites are on.
    oamUpdate(engine);
    const Register<u32> display = engine == OAM_SUB ? DISPCNT_SUB : DISPCNT;
    writeReg(display, (readReg(display) & ~u32(DISPCNT_OBJ_1D_BOUNDARY_MASK)) | DISPCNT_OBJ |
                          DISPCNT_OBJ_1D);
}

void oamSet(OamEngine engine, int id, int x, int y, int priority, int palette, SpriteSize size,
            SpriteColours colours, int tile, int hflip, int vflip) {
    SpriteEntry& s = copyOf(engine)[id & (OAM_SPRITES - 1)];
    s.attr0 = static_cast<u16>((y & ATTR0_Y_MASK) | (colours ? ATTR0_256_COLOURS : 0) |
                               (size >> 2 & 3) << ATTR0_SHAPE_SHIFT);
    s.attr1 = static_cast<u16>((x & ATTR1_X_MASK) | (hflip ? ATTR1_HFLIP : 0) |
                               (vflip ? ATTR1_VFLIP : 0) | (size & 3) << ATTR1_SIZE_SHIFT);
    s.attr2 = static_cast<u16>((tile & ATTR2_TILE_MASK) | (priority & 3) << ATTR2_PRIORITY_SHIFT |
                               (palette & 15) << ATTR2_PALETTE_SHIFT);
}

void oamHide(OamEngine engine, int id) {
    copyOf(engine)[id & (OAM_SPRITES - 1)].attr0 = ATTR0_HIDDEN;
}

void oamUpdate(OamEngine engine) {
    dmaCopy(copyOf(engine), oamOf(engine), sizeof copies[0]);
}
