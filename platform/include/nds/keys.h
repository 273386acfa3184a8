#pragma once
// Every key of the console, once (for C and C++): its name and its bit in KEYPAD_BITS. The ARM9
// reads bits 0-9 from KEYINPUT (KEYINPUT_KEYS_MASK); X, Y, the pen and the lid reach the ARM7 only,
// and come through the companion (nds/companion_link.h).
// The key scripts of the host tools take the names of the console's buttons (bits 0-11) and LID,
// held while the lid is closed.
#define NDS_KEYS(KEY)                                                                              \
    KEY(A, 0)                                                                                      \
    KEY(B, 1)                                                                                      \
    KEY(SELECT, 2)                                                                                 \
    KEY(START, 3)                                                                                  \
    KEY(RIGHT, 4)                                                                                  \
    KEY(LEFT, 5)                                                                                   \
    KEY(UP, 6)                                                                                     \
    KEY(DOWN, 7)                                                                                   \
    KEY(R, 8)                                                                                      \
    KEY(L, 9)                                                                                      \
    KEY(X, 10)                                                                                     \
    KEY(Y, 11)                                                                                     \
    KEY(TOUCH, 12)                                                                                 \
    KEY(LID, 13)

#define NDS_KEY_BIT(name, bit) KEY_##name = 1 << bit,
typedef enum { NDS_KEYS(NDS_KEY_BIT) } KEYPAD_BITS;
#undef NDS_KEY_BIT

#ifdef __cplusplus
// What a key script can hold.
inline constexpr unsigned kScriptKeys = 0x0FFF | KEY_LID;
#endif
