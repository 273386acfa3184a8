/* ARM7 companion: loaded in main RAM at 0x02380000, where DSi-era loaders expect an ARM7 binary,
   and run from the 32 KB of shared WRAM the ARM7 owns at boot, off the ARM9's main-RAM bus. Only
   .crt0 runs where it was loaded: it copies everything else into WRAM. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    ram  : ORIGIN = 0x02380000, LENGTH = 0x40000 /* 0x02380000-0x023BFFFF */
    wram : ORIGIN = 0x037F8000, LENGTH = 0xFE00
}

/* Stacks at the top of the ARM7's private WRAM, below the BIOS words at 0x0380FFF8. */
__sp_irq = 0x0380FF80;
__sp_svc = 0x0380FFC0;
__sp_sys = 0x0380FF00;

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
