@ ARM7 entry point: stacks in the private WRAM of the ARM7, interrupts off, then the companion.
    .syntax unified
    .arm
    .section .crt0, "ax"
    .global _start
    .type _start, %function

#include "nds/io.h"

_start:
    msr cpsr_c, #0xD3
    ldr r0, =IME_ADDR
    mov r1, #0
    strh r1, [r0]
    msr cpsr_c, #0xD2               @ IRQ
    ldr sp, =__sp_irq
    msr cpsr_c, #0xD3               @ supervisor: the BIOS halt runs here
    ldr sp, =__sp_svc
    msr cpsr_c, #0xDF               @ system
    ldr sp, =__sp_sys
    ldr r0, =__bss_start
    ldr r1, =__bss_end
    mov r2, #0
1:  cmp r0, r1
    strlo r2, [r0], #4
    blo 1b
    bl companionMain
2:  b 2b
    .pool
