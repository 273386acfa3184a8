/* ARM9 memory map: code and data loaded in main RAM, hot code copied to ITCM, stacks in DTCM.
   Run through the C preprocessor first: the addresses are nds/memory_map.h's. */
#include "nds/memory_map.h"
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    ram  : ORIGIN = MAIN_RAM_BASE, LENGTH = MAIN_RAM_LOAD_END - MAIN_RAM_BASE /* what a card loader may load */
    itcm : ORIGIN = ITCM_BASE, LENGTH = ITCM_SIZE
    dtcm : ORIGIN = DTCM_BASE, LENGTH = DTCM_SIZE
}

/* The top of DTCM: its last two words are the BIOS's interrupt flags and handler, and the BIOS
   keeps its own words just below them. */
__sp_irq       = DTCM_BASE + DTCM_SIZE - 0x100;
__sp_svc       = DTCM_BASE + DTCM_SIZE - 0x200;
__sp_fiq       = DTCM_BASE + DTCM_SIZE - 0x280;
__sp_abort     = DTCM_BASE + DTCM_SIZE - 0x2C0;
__sp_undefined = DTCM_BASE + DTCM_SIZE - 0x300;
__sp_sys       = DTCM_BASE + DTCM_SIZE - 0x340;

SECTIONS {
    .crt0 : { KEEP(*(.crt0)) } > ram

    .text : {
        *(.text .text.*)
        *(.gnu.linkonce.t.*)
        *(.glue_7 .glue_7t .vfp11_veneer .v4_bx)
    } > ram

    .rodata : { *(.rodata .rodata.* .gnu.linkonce.r.*) . = ALIGN(4); } > ram

    .ARM.exidx : { *(.ARM.exidx* .gnu.linkonce.armexidx.*) } > ram

    /* Nothing of ours needs a constructor; refuse to link one that would never run. */
    .init_array : { KEEP(*(.init_array*)) KEEP(*(.preinit_array*)) } > ram
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run by this start-up")

    .data : { *(.data .data.* .gnu.linkonce.d.*) . = ALIGN(4); } > ram

    .itcm : ALIGN(4) {
        __itcm_start = .;
        /* Code that marks itself ITCM_CODE (nds/placement.h): the demo's main and rasterisers,
           the benchmark ROM's, the interrupt dispatcher and memset. Its fetches never wait on
           main RAM or the instruction cache. */
        *(.itcm .itcm.*)
        . = ALIGN(4);
        __itcm_end = .;
    } > itcm AT > ram
    __itcm_load = LOADADDR(.itcm);

    .dtcm : ALIGN(4) {
        __dtcm_start = .;
        *(.dtcm .dtcm.*)
        . = ALIGN(4);
        __dtcm_end = .;
    } > dtcm AT > ram
    __dtcm_load = LOADADDR(.dtcm);

    .dtcm_bss (NOLOAD) : ALIGN(4) {
        __dtcm_bss_start = .;
        *(.dtcm_bss .dtcm_bss.*)
        . = ALIGN(4);
        __dtcm_bss_end = .;
    } > dtcm
    ASSERT(__dtcm_bss_end <= __sp_sys - 0x800, "DTCM data leaves the system stack under 2 KB")

    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss .bss.* .gnu.linkonce.b.*)
        *(COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > ram

    /DISCARD/ : { *(.ARM.attributes) *(.comment) *(.note*) }
}
