#ifndef NDS_MEMORY_MAP_H
#define NDS_MEMORY_MAP_H
/* Where the console's memories lie, once. Plain integers only: the linker scripts (through the C
   preprocessor), the assembly start-up, nds/io.h and the packer all take their addresses from
   here. */

/* Main RAM, 4 MB; a card loader loads a program's binaries below MAIN_RAM_LOAD_END */
#define MAIN_RAM_BASE 0x02000000
#define MAIN_RAM_SIZE 0x00400000
#define MAIN_RAM_LOAD_END 0x023BFE00

/* The ARM9's address space in the spans its protection regions cover: the I/O registers with
   palette, VRAM and OAM in 64 MB; the engines' VRAM in the 16 MB of it from VRAM_BASE; the BIOS,
   32 KB at the top */
#define IO_BASE 0x04000000
#define IO_SPAN 0x04000000
#define VRAM_BASE 0x06000000
#define VRAM_SPAN 0x01000000
#define BIOS_BASE 0xFFFF0000
#define BIOS_SIZE 0x8000

/* The ARM9's tightly coupled memories: ITCM where our code is linked (in its mirrors from 0), and
   DTCM, whose top words the BIOS keeps */
#define ITCM_BASE 0x01FF8000
#define ITCM_SIZE 0x8000
#define ITCM_MIRRORS_BASE 0x01000000 /* 16 MB of ITCM's mirrors, up to main RAM */
#define ITCM_MIRRORS_SPAN 0x01000000
#define DTCM_BASE 0x0B000000
#define DTCM_SIZE 0x4000

/* The ARM7's binary is loaded into main RAM here, where DSi-era loaders expect it, and runs from
   the shared WRAM the ARM7 owns at boot, which runs on into its private WRAM */
#define ARM7_LOAD_BASE 0x02380000
#define ARM7_LOAD_SIZE 0x00040000
#define ARM7_WRAM_BASE 0x037F8000
#define ARM7_WRAM_LOAD_END 0x03807E00
/* The top of the ARM7's private WRAM, whose last words the BIOS keeps */
#define ARM7_WRAM_TOP 0x03810000

#endif
