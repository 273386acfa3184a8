// Text backgrounds: ids 0-3 are the main engine's layers, 4-7 the sub engine's, whose registers
// lie BGCNT_SUB_OFFSET above.
#include "nds/background.h"

namespace {

constexpr int kSubIds = 4;

bool onSub(int id) {
    return id >= kSubIds;
}

uint32 registerAt(int id, uint32 mainAddress) {
    return mainAddress + (onSub(id) ? BGCNT_SUB_OFFSET : 0);
}

// The control registers are 16 bits wide, so layers sit 2 bytes apart: id 6 is layer 2 of the sub
// engine, 4 bytes past its first.
Register<u16> control(int id) {
    return Register<u16>{registerAt(id, BG0CNT_ADDR + 2 * (id & 3))};
}

Register<u32> display(int id) {
    return onSub(id) ? DISPCNT_SUB : DISPCNT;
}

// Writes the whole control register, so an earlier bgSetPriority is lost and priority returns to
// 0. The layer is shown last, once its bases and scroll are set.
int start(int id, BgColours colours, BgMapSize size, int mapBase, int tileBase) {
    writeReg(control(id),
             static_cast<u16>((colours ? BGCNT_256_COLOURS : 0) |
                              (tileBase << BGCNT_TILE_BASE_SHIFT & BGCNT_TILE_BASE_MASK) |
                              (mapBase << BGCNT_MAP_BASE_SHIFT & BGCNT_MAP_BASE_MASK) |
                              (size << BGCNT_SIZE_SHIFT & BGCNT_SIZE_MASK)));
    bgSetScroll(id, 0, 0);
    bgShow(id);
    return id;
}

} // namespace

int bgInit(int layer, BgColours colours, BgMapSize size, int mapBase, int tileBase) {
    return start(layer & 3, colours, size, mapBase, tileBase);
}

int bgInitSub(int layer, BgColours colours, BgMapSize size, int mapBase, int tileBase) {
    return start(kSubIds + (layer & 3), colours, size, mapBase, tileBase);
}

// The base is read back from the control register, so the layer must be set up first. Map bases
// count in 2 KB steps: base 3 lies 0x1800 bytes in.
u16* bgGetMapPtr(int id) {
    const u32 base = (readReg(control(id)) & BGCNT_MAP_BASE_MASK) >> BGCNT_MAP_BASE_SHIFT;
    return memoryAt<u16>((onSub(id) ? BG_VRAM_SUB_ADDR : BG_VRAM_ADDR) + base * 0x800);
}

// Tile bases count in 16 KB steps, so base 2 lies 0x8000 bytes in.
u16* bgGetGfxPtr(int id) {
    const u32 base = (readReg(control(id)) & BGCNT_TILE_BASE_MASK) >> BGCNT_TILE_BASE_SHIFT;
    return memoryAt<u16>((onSub(id) ? BG_VRAM_SUB_ADDR : BG_VRAM_ADDR) + base * 0x4000);
}

void bgSetScroll(int id, int x, int y) {
    // Each layer has a pair of 16-bit registers, x and then y 2 bytes on, hence the step of 4.
    const uint32 at = registerAt(id, BG0HOFS_ADDR + 4 * (id & 3));
    writeReg(Register<u16>{at}, static_cast<u16>(x & BGOFS_MASK));
    writeReg(Register<u16>{at + 2}, static_cast<u16>(y & BGOFS_MASK));
}

void bgSetPriority(int id, int priority) {
    // Only the priority bits change; the map and tile bases that the pointer getters read back
    // survive.
    writeReg(control(id), static_cast<u16>((readReg(control(id)) & ~BGCNT_PRIORITY_MASK) |
                                           (priority & BGCNT_PRIORITY_MASK)));
}

void bgShow(int id) {
    writeReg(display(id), readReg(display(id)) | DISPCNT_BG0 << (id & 3));
}

void bgHide(int id) {
    writeReg(display(id), readReg(display(id)) & ~(u32(DISPCNT_BG0) << (id & 3)));
}
