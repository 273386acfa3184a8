@ A loader that fades both screens out to white and jumps: the start-up must bring the pictures
@ back at full brightness.
#include "nds/io.h"
    .syntax unified
    .arm
    .section .text.fade, "ax"
    .global whiteFadeStart
    .type whiteFadeStart, %function
whiteFadeStart:
    ldr r0, =MASTER_BRIGHT_ADDR
    ldr r1, =(1 << MASTER_BRIGHT_MODE_SHIFT | 16)
    strh r1, [r0]
    ldr r0, =MASTER_BRIGHT_SUB_ADDR
    strh r1, [r0]
    b _start
    .pool
