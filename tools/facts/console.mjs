// Made by vexlo-console-facts (tools/facts/console_facts.cpp) from
// the console's headers; never edit it: `make facts` writes it again.
export const SCREEN_WIDTH = 256; // each screen's width in pixels
export const SCREEN_HEIGHT = 192; // each screen's height in pixels
export const SCREEN_PIXELS = 49152; // one screen's pixel count
export const WHITE = 0x7FFF; // the 15-bit pixel with every channel full
export const RGB15_MASK = 0x7FFF; // a pixel's colour bits; bit 15 is no colour
export const BUS_CLOCK_HZ = 33513982; // the bus clock
export const FRAME_BUS_CYCLES = 560190; // bus cycles a frame
export const FRAMES_PER_SECOND = 59.82609828808083; // the bus clock over a frame's cycles
export const MAIN_RAM_BASE = 0x2000000; // main RAM
export const MAIN_RAM_SIZE = 0x400000; // its size in bytes
export const IO_BASE = 0x4000000; // the I/O registers
export const VRAM_A_ADDR = 0x6800000; // VRAM bank A, as the CPU writes it
export const ITCM_BASE = 0x1FF8000; // where the ARM9's code memory starts
export const ITCM_SIZE = 0x8000; // its size in bytes
// Each console key's bit, by its name.
export const KEYS = {
  A: 0,
  B: 1,
  SELECT: 2,
  START: 3,
  RIGHT: 4,
  LEFT: 5,
  UP: 6,
  DOWN: 7,
  R: 8,
  L: 9,
  X: 10,
  Y: 11,
  TOUCH: 12,
  LID: 13,
};
