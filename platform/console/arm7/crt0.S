@ ARM7 entry point, run where the loader put it in main RAM: stacks in the private WRAM of the
@ ARM7, interrupts off, the companion copied into shared WRAM, then the companion there.
#include "nds/cpu.h"
#include "nds/io.h"
    .syntax unified
    .arm
    .section .crt0, "ax"
    .global _start
    .type _start, %function

_start:
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR)
    ldr r0, =IME_ADDR
    mov r1, #0
    strh r1, [r0]
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_IRQ)
    ldr sp, =__sp_irq
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR) @ the BIOS halt runs here
    ldr sp, =__sp_svc
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SYSTEM)
    ldr sp, =__sp_sys
    ldr r0, =__wram_load
    ldr r1, =__wram_start
    ldr r2, =__wram_end
1:  cmp r1, r2
    ldrlo r3, [r0], #4
    strlo r3, [r1], #4
    blo 1b
    ldr r0, =__bss_start
    ldr r1, =__bss_end
    mov r2, #0
2:  cmp r0, r1
    strlo r2, [r0], #4
    blo 2b
    ldr r0, =companionMain          @ in WRAM, out of a branch's reach from main RAM
    mov lr, pc
    bx r0
3:  b 3b
    .pool
