/* ARM7 companion: loaded in main RAM at ARM7_LOAD_BASE, where DSi-era loaders expect an ARM7
   binary, and run from the 32 KB of shared WRAM the ARM7 owns at boot, off the ARM9's main-RAM
   bus. Only .crt0 runs where it was loaded: it copies everything else into WRAM. Run through the C
   preprocessor first: the addresses are nds/memory_map.h's. */
#include "nds/memory_map.h"
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    ram  : ORIGIN = ARM7_LOAD_BASE, LENGTH = ARM7_LOAD_SIZE
    wram : ORIGIN = ARM7_WRAM_BASE, LENGTH = ARM7_WRAM_LOAD_END - ARM7_WRAM_BASE
}

/* Stacks at the top of the ARM7's private WRAM, below the BIOS words in its last 8 bytes. */
__sp_irq = ARM7_WRAM_TOP - 0x80;
__sp_svc = ARM7_WRAM_TOP - 0x40;
__sp_sys = ARM7_WRAM_TOP - 0x100;

SECTIONS {
    .crt0 : { KEEP(*(.crt0)) . = ALIGN(4); } > ram
    .text : ALIGN(4) {
        __wram_start = .;
        *(.text .text.*) *(.glue_7 .glue_7t .v4_bx)
    } > wram AT > ram
    .rodata : { *(.rodata .rodata.*) . = ALIGN(4); } > wram AT > ram
    .data : { *(.data .data.*) . = ALIGN(4); __wram_end = .; } > wram AT > ram
    __wram_load = LOADADDR(.text);
    .bss (NOLOAD) : ALIGN(4) { __bss_start = .; *(.bss .bss.*) *(COMMON) . = ALIGN(4); __bss_end = .; } > wram
    .init_array : { KEEP(*(.init_array*)) } > wram
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run by this start-up")
    /DISCARD/ : { *(.ARM.attributes) *(.comment) *(.note*) *(.ARM.exidx*) }
}
