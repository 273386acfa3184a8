@ A loader that leaves the console in a mess before it jumps to the ARM9 start-up: bank A mapped
@ and full of a pattern, banks C and D mapped to the ARM7 (where a stub of the loader may run),
@ the main engine in another mode, both engines faded out by their master brightness, our
@ IPCSYNC nibble at the handshake value the companion is not yet asked for, every interrupt
@ enabled at IE and IME with the vertical-blank one armed, a timer running and another with its
@ interrupt armed, a DMA that fills a band of bank A at every vertical blank, the screens powered
@ and swapped the other way, and the zero-initialised data in main RAM all ones (as if every key
@ were held). The start-up must build the state main needs from this all the same.
#include "nds/cpu.h"
#include "nds/io.h"
#include "nds/handshake.h"
    .syntax unified
    .arm
    .section .text.dirty, "ax"
    .global dirtyStart
    .type dirtyStart, %function
dirtyStart:
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR) @ a loader jumps with interrupts masked
    ldr r0, =VRAMCNT_A_ADDR         @ bank A: LCDC
    mov r1, #VRAMCNT_ENABLE
    strb r1, [r0]
    ldr r0, =VRAM_A_ADDR            @ eight words a store: from uncached main RAM, a word a
    ldr r1, =0x7C1F03E0             @ store takes melonDS more than a frame, as it would a
    mov r3, r1                      @ console, and the start-up would begin a frame later than
    mov r4, r1                      @ in DeSmuME; magenta and green
    mov r5, r1
    mov r6, r1
    mov r7, r1
    mov r8, r1
    mov r9, r1
    ldr r2, =VRAM_A_ADDR + 0x18000
1:  stmia r0!, {r1, r3-r9}
    cmp r0, r2
    blo 1b
    ldr r0, =__bss_start            @ zero-initialised data: all ones, a word at a time (a few
    ldr r2, =__bss_end              @ hundred bytes)
    mvn r1, #0
2:  cmp r0, r2
    strlo r1, [r0], #4
    blo 2b
    ldr r0, =VRAMCNT_C_ADDR         @ banks C and D: ARM7, at 0x06000000 and 0x06020000
    mov r1, #0x82
    strb r1, [r0]
    ldr r0, =VRAMCNT_D_ADDR
    mov r1, #0x8A
    strb r1, [r0]
    ldr r0, =MASTER_BRIGHT_ADDR     @ faded out to black
    ldr r1, =(2 << MASTER_BRIGHT_MODE_SHIFT | 16)
    strh r1, [r0]
    ldr r0, =MASTER_BRIGHT_SUB_ADDR @ and to white
    ldr r1, =(1 << MASTER_BRIGHT_MODE_SHIFT | 16)
    strh r1, [r0]
    ldr r0, =DISPCNT_ADDR           @ mode 1 with every layer on
    ldr r1, =0x00011F00
    str r1, [r0]
    ldr r0, =DISPCNT_SUB_ADDR       @ sub engine: mode 1
    ldr r1, =0x00010100
    str r1, [r0]
    ldr r0, =IPCSYNC_ADDR           @ the second value, and IRQ enable
    ldr r1, =(IPCSYNC_IRQ_ENABLE | IPC_HANDSHAKE_SECOND << IPCSYNC_OUT_SHIFT)
    strh r1, [r0]
    ldr r0, =DISPSTAT_ADDR          @ vblank, hblank and vcount IRQs
    mov r1, #(DISPSTAT_VBLANK_IRQ | DISPSTAT_HBLANK_IRQ | DISPSTAT_VCOUNT_IRQ)
    strh r1, [r0]
    ldr r0, =IE_ADDR                @ everything
    mvn r1, #0
    str r1, [r0]
    ldr r0, =IME_ADDR
    mov r1, #IME_ENABLE
    strh r1, [r0]
    ldr r0, =TIMER_BASE_ADDR + TIMER_CONTROL_OFFSET    @ timer 0 running
    mov r1, #TIMER_ENABLE
    strh r1, [r0]
    ldr r0, =TIMER_BASE_ADDR + TIMER_STRIDE + TIMER_CONTROL_OFFSET @ timer 1: overflows raise IRQs
    mov r1, #(TIMER_ENABLE | TIMER_IRQ)
    strh r1, [r0]
    ldr r0, =DMA_BASE_ADDR + 3 * DMA_STRIDE @ DMA 3: rows 100-101 of bank A, every vertical blank
    ldr r1, =fillColour
    str r1, [r0, #DMA_SOURCE_OFFSET]
    ldr r1, =VRAM_A_ADDR + 2 * SCREEN_WIDTH * 100
    str r1, [r0, #DMA_DESTINATION_OFFSET]
    ldr r1, =(DMA_CONTROL_ENABLE | DMA_CONTROL_START_VBLANK | DMA_CONTROL_REPEAT | DMA_CONTROL_SOURCE_FIXED | 2 * SCREEN_WIDTH)
    str r1, [r0, #DMA_CONTROL_OFFSET]
    ldr r0, =POWCNT1_ADDR           @ engine B off, no swap
    ldr r1, =(POWCNT1_LCD | POWCNT1_2D_A)
    strh r1, [r0]
    b _start
    .pool
fillColour:
    .hword 0x03E0, 0x03E0           @ green
