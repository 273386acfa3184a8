@ A loader that leaves the console in a mess before it jumps to the ARM9 start-up: bank A mapped
@ and full of a pattern, the main engine in another mode, our IPCSYNC nibble set, every interrupt
@ enabled at IE and IME with the vertical-blank one armed, a timer running, the screens powered
@ and swapped the other way. The start-up must build the state main needs from this all the same.
    .syntax unified
    .arm
    .section .text.dirty, "ax"
    .global dirtyStart
    .type dirtyStart, %function
dirtyStart:
    msr cpsr_c, #0xD3               @ a loader jumps with interrupts masked
    ldr r0, =0x04000240             @ VRAMCNT_A: LCDC
    mov r1, #0x80
    strb r1, [r0]
    ldr r0, =0x06800000
    ldr r1, =0x7C1F03E0             @ magenta and green
    ldr r2, =0x06818000
1:  str r1, [r0], #4
    cmp r0, r2
    blo 1b
    ldr r0, =0x04000000             @ DISPCNT: mode 1 with every layer on
    ldr r1, =0x00011F00
    str r1, [r0]
    ldr r0, =0x04001000             @ sub engine: mode 1
    ldr r1, =0x00010100
    str r1, [r0]
    ldr r0, =0x04000180             @ IPCSYNC: our nibble 0x7, IRQ enable
    ldr r1, =0x4700
    strh r1, [r0]
    ldr r0, =0x04000004             @ DISPSTAT: vblank, hblank and vcount IRQs
    mov r1, #0x38
    strh r1, [r0]
    ldr r0, =0x04000210             @ IE: everything
    mvn r1, #0
    str r1, [r0]
    ldr r0, =0x04000208             @ IME on
    mov r1, #1
    strh r1, [r0]
    ldr r0, =0x04000102             @ timer 0 running
    mov r1, #0x80
    strh r1, [r0]
    ldr r0, =0x04000304             @ POWCNT1: engine B off, no swap
    ldr r1, =0x0003
    strh r1, [r0]
    b _start
    .pool
