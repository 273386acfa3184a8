/* ARM7 companion: everything in the 32 KB of shared WRAM the ARM7 owns at boot, off the ARM9's
   main-RAM bus. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    wram : ORIGIN = 0x037F8000, LENGTH = 0xFE00
}

/* Stacks at the top of the ARM7's private WRAM, below the BIOS words at 0x0380FFF8. */
__sp_irq = 0x0380FF80;
__sp_svc = 0x0380FFC0;
__sp_sys = 0x0380FF00;

SECTIONS {
    .crt0 : { KEEP(*(.crt0)) } > wram
    .text : { *(.text .text.*) *(.glue_7 .glue_7t .v4_bx) } > wram
    .rodata : { *(.rodata .rodata.*) . = ALIGN(4); } > wram
    .data : { *(.data .data.*) . = ALIGN(4); } > wram
    .bss (NOLOAD) : ALIGN(4) { __bss_start = .; *(.bss .bss.*) *(COMMON) . = ALIGN(4); __bss_end = .; } > wram
    .init_array : { KEEP(*(.init_array*)) } > wram
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run by this start-up")
    /DISCARD/ : { *(.ARM.attributes) *(.comment) *(.note*) *(.ARM.exidx*) }
}
