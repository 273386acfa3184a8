// Made by vexlo-core-buttons (tools/machine/core_buttons.cpp) from
// machine/libretro_buttons.h; never edit it: `make facts` writes it again.
// The libretro joypad button that presses each console key in the melonDS core, by the
// key's name; a key without one is missing. The lid's is the core's "Close lid", held
// while the lid is closed.
export const MELONDS_BUTTONS = {
  A: 8,
  B: 0,
  SELECT: 2,
  START: 3,
  RIGHT: 7,
  LEFT: 6,
  UP: 4,
  DOWN: 5,
  R: 11,
  L: 10,
  X: 9,
  Y: 1,
  LID: 14,
};
