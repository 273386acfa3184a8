// Made by vexlo-console-facts (tools/facts/console_facts.cpp) from
// tools/frontend/include/frontend/controls.h; never edit it: `make facts` writes it again.
// The keyboard's keys for each console key, as a browser names them (KeyboardEvent.key).
export const KEYBOARD = {
  A: ['X'],
  B: ['Z'],
  SELECT: ['Backspace'],
  START: ['Enter'],
  RIGHT: ['ArrowRight'],
  LEFT: ['ArrowLeft'],
  UP: ['ArrowUp'],
  DOWN: ['ArrowDown'],
  R: ['R', 'W'],
  L: ['L', 'Q'],
  X: ['S'],
  Y: ['A'],
};
// Each console key's button in a controller's standard mapping, by where it sits.
export const PAD = {
  B: 0,
  A: 1,
  Y: 2,
  X: 3,
  L: 4,
  R: 5,
  SELECT: 8,
  START: 9,
  UP: 12,
  DOWN: 13,
  LEFT: 14,
  RIGHT: 15,
};
// The pace is judged over each run of PACE_FRAMES frames shown but the first, and said
// to be slow, once, below PACE_FLOOR of the console's frame rate.
export const PACE_FRAMES = 300;
export const PACE_FLOOR = 0.95;
