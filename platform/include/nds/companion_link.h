#ifndef NDS_COMPANION_LINK_H
#define NDS_COMPANION_LINK_H
/* What the companion hands the ARM9 once a frame through the IPC FIFO, in one word: the inputs
   only the ARM7 reads (X, Y, the pen and the hinge) and, while the screen is touched, the touch
   controller's readings. The ARM9 turns the readings into a pixel (nds/touch.h). Plain integers,
   for both processors' code. */
#include "nds/io.h"

#define COMPANION_X (1 << 0)
#define COMPANION_Y (1 << 1)
#define COMPANION_TOUCH (1 << 2)
#define COMPANION_LID_CLOSED (1 << 3)
#define COMPANION_KEYS_MASK 0xF
/* Their keys in KEYPAD_BITS (nds/keys.h), from KEY_X on: X, Y, TOUCH, LID */
#define COMPANION_KEYS_SHIFT 10
#define COMPANION_RAW_X_SHIFT 4
#define COMPANION_RAW_Y_SHIFT 16
/* How each side opens its FIFO at start: enabled, its send side emptied, any error acknowledged */
#define COMPANION_FIFO_OPEN (IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_CLEAR | IPCFIFOCNT_ERROR)

#endif
