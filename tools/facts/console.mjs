// Made by vexlo-console-facts (tools/facts/console_facts.cpp) from the console's
// headers; never edit it: `make facts` writes it again.
export const SCREEN_WIDTH = 256; // each screen's width in pixels
export const SCREEN_HEIGHT = 192; // each screen's height in pixels
export const SCREEN_PIXELS = 49152; // one screen's pixel count
export const WHITE = 0x7FFF; // the 15-bit pixel with every channel full
export const BUS_CLOCK_HZ = 33513982; // the bus clock
export const BUS_CYCLES_PER_LINE = 2130; // bus cycles a line
export const LINES_PER_FRAME = 263; // lines a frame
export const MAIN_RAM_BASE = 0x2000000; // main RAM
export const MAIN_RAM_SIZE = 0x400000; // its size in bytes
export const IO_BASE = 0x4000000; // the I/O registers
export const VRAM_A_ADDR = 0x6800000; // VRAM bank A, as the CPU writes it
export const ITCM_BASE = 0x1FF8000; // where the ARM9's code memory starts
export const ITCM_SIZE = 0x8000; // its size in bytes
// Frames a second: the bus clock over a frame's cycles.
export const FRAMES_PER_SECOND = BUS_CLOCK_HZ / (BUS_CYCLES_PER_LINE * LINES_PER_FRAME);
// Each console key by name: its bit, and the libretro joypad button that presses it in
// the melonDS core (null for none; the lid's is the core's "Close lid", held while
// the lid is closed).
export const KEYS = {
  A: { bit: 0, button: 8 },
  B: { bit: 1, button: 0 },
  SELECT: { bit: 2, button: 2 },
  START: { bit: 3, button: 3 },
  RIGHT: { bit: 4, button: 7 },
  LEFT: { bit: 5, button: 6 },
  UP: { bit: 6, button: 4 },
  DOWN: { bit: 7, button: 5 },
  R: { bit: 8, button: 11 },
  L: { bit: 9, button: 10 },
  X: { bit: 10, button: 9 },
  Y: { bit: 11, button: 1 },
  TOUCH: { bit: 12, button: null },
  LID: { bit: 13, button: 14 },
};
