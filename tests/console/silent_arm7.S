@ An ARM7 that never answers the handshake: the ARM9 must start after its 120-frame limit.
#include "nds/io.h"
    .syntax unified
    .arm
    .section .crt0, "ax"
    .global _start
_start:
    msr cpsr_c, #0xD3
    ldr r0, =IME_ADDR               @ off: the halt below never wakes
    mov r1, #0
    strh r1, [r0]
    ldr sp, =0x0380FFC0
1:  swi 0x60000
    b 1b
    .pool
