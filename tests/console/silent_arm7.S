@ An ARM7 that never answers the handshake, with its IPCSYNC nibble left at the first value the
@ ARM9 waits for, as a stub of a loader might leave it: the ARM9 must start after its 120-frame
@ limit all the same, since a leftover completes one step of the handshake but not both.
#include "nds/cpu.h"
#include "nds/io.h"
#include "nds/handshake.h"
    .syntax unified
    .arm
    .section .crt0, "ax"
    .global _start
_start:
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR)
    ldr r0, =IME_ADDR               @ off: the halt below never wakes
    mov r1, #0
    strh r1, [r0]
    ldr r0, =IPCSYNC_ADDR
    ldr r1, =(IPC_HANDSHAKE_FIRST << IPCSYNC_OUT_SHIFT)
    strh r1, [r0]
    ldr sp, =ARM7_WRAM_TOP - 0x40   @ below the words the BIOS keeps
1:  swi 0x60000
    b 1b
    .pool
