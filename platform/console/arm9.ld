/* ARM9 memory map: code and data loaded in main RAM, hot code copied to ITCM, stacks in DTCM. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    ram  : ORIGIN = 0x02000000, LENGTH = 0x003BFE00  /* what a card loader may load */
    itcm : ORIGIN = 0x01FF8000, LENGTH = 32K
    dtcm : ORIGIN = 0x0B000000, LENGTH = 16K
}

/* The top of DTCM: 0x0B003FF8 and 0x0B003FFC are the BIOS's interrupt flags and handler, and the
   BIOS keeps its own words just below them. */
__sp_irq       = 0x0B003F00;
__sp_svc       = 0x0B003E00;
__sp_fiq       = 0x0B003D80;
__sp_abort     = 0x0B003D40;
__sp_undefined = 0x0B003D00;
__sp_sys       = 0x0B003CC0;

SECTIONS {
    .crt0 : { KEEP(*(.crt0)) } > ram

    .text : {
        *(EXCLUDE_FILE(*main.cpp.obj *bench_rom.cpp.obj) .text EXCLUDE_FILE(*main.cpp.obj *bench_rom.cpp.obj) .text.*)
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
        *(.itcm .itcm.*)
        /* The demo's own code (main and the rasterisers it inlines or calls), and the benchmark
           ROM's, run from ITCM: their fetches never wait on main RAM or the instruction cache. */
        *main.cpp.obj(.text .text.*)
        *bench_rom.cpp.obj(.text .text.*)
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
