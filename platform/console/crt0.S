@ ARM9 entry point. Assumes nothing of the state a loader leaves: CPU mode, protection unit, caches, TCMs
@ and interrupts are all set here, then the data is placed and systemStartUp and main run.
    .syntax unified
    .arm
    .section .crt0, "ax"
    .global _start
    .type _start, %function

#include "nds/cpu.h"
#include "nds/io.h"
    @ both LCDs and both 2D engines on, engine A on top

    @ CP15 control (c1,c0,0) bits. The register is written whole, never modified: a loader may
    @ have left any bit set.
    .equ CR_PROTECT,     1 << 0
    .equ CR_DCACHE,      1 << 2
    .equ CR_ONES,        0x78         @ bits 3-6 read as 1
    .equ CR_ICACHE,      1 << 12
    .equ CR_HIGHVEC,     1 << 13      @ the BIOS vectors are at 0xFFFF0000
    .equ CR_ROUND_ROBIN, 1 << 14
    .equ CR_DTCM,        1 << 16
    .equ CR_ITCM,        1 << 18
    .equ CR_OFF,         CR_ONES | CR_HIGHVEC
    .equ CR_TCMS,        CR_OFF | CR_DTCM | CR_ITCM
    .equ CR_RUNNING,     CR_TCMS | CR_PROTECT | CR_DCACHE | CR_ICACHE | CR_ROUND_ROBIN

    @ The data cache: 4 KB, 4 ways of 32 sets of 32-byte lines.
    .equ DCACHE_WAY_SHIFT, 30
    .equ DCACHE_SET_SHIFT, 5
    .equ DCACHE_SETS,      32

    @ A protection region: its base and its size, 2 << field bytes, the field in bits 1-5 set
    @ from the size as a power of two; enabled. The assembler checks each size against the map.
#define REGION(base, log2size) ((base) | ((log2size) - 1) << 1 | 1)
    .equ REGION_IO,   REGION(IO_BASE, 26)            @ I/O, palette, VRAM, OAM
    .equ REGION_RAM,  REGION(MAIN_RAM_BASE, 22)
    .equ REGION_DTCM, REGION(DTCM_BASE, 14)
    .equ REGION_BIOS, REGION(BIOS_BASE, 15)
    .equ REGION_ITCM, REGION(ITCM_MIRRORS_BASE, 24)  @ the ITCM mirror code is linked at
    .equ REGION_VRAM, REGION(VRAM_BASE, 24)          @ above the I/O region in priority
    @ A TCM's place: its base and its size, 512 << field bytes, the field in bits 1-5.
#define TCM_SETTING(base, log2size) ((base) | ((log2size) - 9) << 1)
    .equ DTCM_SETTING, TCM_SETTING(DTCM_BASE, 14)
    .equ ITCM_SETTING, TCM_SETTING(0, 25)            @ ITCM at 0, 32 MB of mirrors
    .if (1 << 26) - IO_SPAN || (1 << 22) - MAIN_RAM_SIZE || (1 << 14) - DTCM_SIZE
    .error "a protection region's size is not its memory's"
    .endif
    .if (1 << 15) - BIOS_SIZE || (1 << 24) - ITCM_MIRRORS_SPAN || (1 << 24) - VRAM_SPAN
    .error "a protection region's size is not its memory's"
    .endif
    .if (ITCM_MIRRORS_BASE + ITCM_MIRRORS_SPAN) - MAIN_RAM_BASE || ITCM_BASE - (MAIN_RAM_BASE - ITCM_SIZE)
    .error "ITCM's mirrors do not end where main RAM starts"
    .endif

_start:
    @ No interrupt until the dispatcher is in place.
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR)
    ldr r0, =IME_ADDR
    mov r1, #0
    strh r1, [r0]

    @ Data a loader left dirty in the cache goes to memory before the cache is switched off:
    @ clean and invalidate every line, way by way and set by set.
    mov r0, #0
1:  mov r1, #0
2:  orr r2, r1, r0
    mcr p15, 0, r2, c7, c14, 2
    add r1, r1, #(1 << DCACHE_SET_SHIFT)
    cmp r1, #(DCACHE_SETS << DCACHE_SET_SHIFT)
    bne 2b
    adds r0, r0, #(1 << DCACHE_WAY_SHIFT)
    bne 1b                          @ the way field wraps to zero after the fourth
    mov r0, #0
    mcr p15, 0, r0, c7, c10, 4      @ drain the write buffer

    @ Protection unit, caches and TCMs off while they are set up; both caches are invalidated
    @ once more just before they are switched on again.
    ldr r0, =CR_OFF
    mcr p15, 0, r0, c1, c0, 0

    @ Tightly coupled memories: the stacks live in DTCM.
    ldr r0, =DTCM_SETTING
    mcr p15, 0, r0, c9, c1, 0
    ldr r0, =ITCM_SETTING
    mcr p15, 0, r0, c9, c1, 1
    ldr r0, =CR_TCMS
    mcr p15, 0, r0, c1, c0, 0

    @ A stack for every mode, interrupts masked throughout.
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_IRQ)
    ldr sp, =__sp_irq
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_FIQ)
    ldr sp, =__sp_fiq
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_ABORT)
    ldr sp, =__sp_abort
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_UNDEFINED)
    ldr sp, =__sp_undefined
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SUPERVISOR) @ the BIOS calls run here
    ldr sp, =__sp_svc
    msr cpsr_c, #(CPSR_MASKED | CPSR_MODE_SYSTEM) @ main runs here
    ldr sp, =__sp_sys

    @ Code and data for the TCMs are loaded in main RAM; copy them into place.
    ldr r0, =__itcm_load
    ldr r1, =__itcm_start
    ldr r2, =__itcm_end
    bl copyWords
    ldr r0, =__dtcm_load
    ldr r1, =__dtcm_start
    ldr r2, =__dtcm_end
    bl copyWords
    ldr r0, =__bss_start
    ldr r1, =__bss_end
    bl clearWords
    ldr r0, =__dtcm_bss_start
    ldr r1, =__dtcm_bss_end
    bl clearWords

    @ Protection regions: I/O never cached or buffered; main RAM cached and write-buffered; VRAM
    @ write-buffered but never cached. The buffer drains to VRAM in order within a few bus cycles,
    @ long before the display reads the frame, and lets the CPU go on while a store completes;
    @ a cached framebuffer would pass every emulator test and fail on the console.
    ldr r0, =REGION_IO
    mcr p15, 0, r0, c6, c0, 0
    ldr r0, =REGION_RAM
    mcr p15, 0, r0, c6, c1, 0
    ldr r0, =REGION_DTCM
    mcr p15, 0, r0, c6, c2, 0
    ldr r0, =REGION_BIOS
    mcr p15, 0, r0, c6, c3, 0
    ldr r0, =REGION_ITCM
    mcr p15, 0, r0, c6, c4, 0
    ldr r0, =REGION_VRAM
    mcr p15, 0, r0, c6, c5, 0
    mov r0, #0
    mcr p15, 0, r0, c6, c6, 0
    mcr p15, 0, r0, c6, c7, 0
    ldr r0, =0x33333333             @ full access in every region, data and instructions
    mcr p15, 0, r0, c5, c0, 2
    mcr p15, 0, r0, c5, c0, 3
    mov r0, #0b00010                @ data cache: main RAM
    mcr p15, 0, r0, c2, c0, 0
    mov r0, #0b01010                @ instruction cache: main RAM and BIOS
    mcr p15, 0, r0, c2, c0, 1
    mov r0, #0b100010               @ write buffer: main RAM and VRAM
    mcr p15, 0, r0, c3, c0, 0
    mov r0, #0
    mcr p15, 0, r0, c7, c5, 0
    mcr p15, 0, r0, c7, c6, 0
    ldr r0, =CR_RUNNING
    mcr p15, 0, r0, c1, c0, 0

    bl systemStartUp
    msr cpsr_c, #CPSR_MODE_SYSTEM      @ interrupts taken from here on
    mov r0, #0                      @ argc
    mov r1, #0                      @ argv
    bl main
    @ The exit routine: main never returns, and if it did the picture stays as it was.
idle:
    b idle

@ copyWords(from r0, to r1, end r2): word copy, ends rounded up to words by the linker script.
copyWords:
    cmp r1, r2
    ldrlo r3, [r0], #4
    strlo r3, [r1], #4
    blo copyWords
    bx lr

@ clearWords(start r0, end r1)
clearWords:
    mov r2, #0
1:  cmp r0, r1
    strlo r2, [r0], #4
    blo 1b
    bx lr

    .pool
