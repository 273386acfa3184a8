#ifndef NDS_IO_H
#define NDS_IO_H
/* The console's I/O registers, each named once, as the hardware documentation names it, in a row
   of a table: R(NAME, its address, its width in bits, RW or RO for one the CPU only reads). The
   tables of a section come before its fields, as NAME_FIELD, a mask for one bit, or NAME_FIELD_MASK
   and NAME_FIELD_SHIFT for a wider one. From the rows come NAME_ADDR, NAME_WIDTH and
   NAME_READ_ONLY (at the end of this file): constants in C and C++, symbols in assembly start-up
   files (.S, through the C preprocessor), and through registers.h C++'s typed registers and C's
   REG(NAME). A width is NAME_WIDTH, since NAME_BITS is a field's mask in other SDKs. ARM9
   registers unless marked ARM7. */
#include "nds/memory_map.h"

/* Display: each screen 256 by 192 pixels */
#define SCREEN_WIDTH 256
#define SCREEN_HEIGHT 192
#define SCREEN_PIXELS (SCREEN_WIDTH * SCREEN_HEIGHT)
/* A pixel's colour: 5 bits each of red, green and blue from bit 0; bit 15 is no colour (on the sub
   engine's bitmap, whether the pixel shows) */
#define RGB15_MASK 0x7FFF

/* The bus clock, and a frame of 263 lines of 2,130 bus cycles: 59.83 frames a second, a double
   for whatever paces or reports on the host (the console's own code counts frames, not time) */
#define BUS_CLOCK_HZ 33513982
#define BUS_CYCLES_PER_LINE 2130
#define LINES_PER_FRAME 263
#define FRAME_BUS_CYCLES (BUS_CYCLES_PER_LINE * LINES_PER_FRAME)
#define FRAMES_PER_SECOND ((double)BUS_CLOCK_HZ / FRAME_BUS_CYCLES)
#define NDS_DISPLAY_REGISTERS(R) R(DISPCNT, 0x04000000, 32, RW) /* main engine */
#define DISPCNT_MODE_SHIFT 16 /* 0 off (white), 1 normal, 2 VRAM framebuffer, 3 main memory */
#define DISPCNT_MODE_MASK (3 << 16)
#define DISPCNT_MODE_NORMAL 1
#define DISPCNT_MODE_FRAMEBUFFER 2
#define DISPCNT_VRAM_BANK_SHIFT 18 /* the bank mode 2 shows: 0 = A */
#define DISPCNT_VRAM_BANK_MASK (3 << 18)

#define NDS_DISPLAY_STATUS_REGISTERS(R) R(DISPSTAT, 0x04000004, 16, RW)
#define DISPSTAT_IN_VBLANK (1 << 0)    /* read-only */
#define DISPSTAT_IN_HBLANK (1 << 1)    /* read-only */
#define DISPSTAT_VCOUNT_MATCH (1 << 2) /* read-only */
#define DISPSTAT_VBLANK_IRQ (1 << 3)
#define DISPSTAT_HBLANK_IRQ (1 << 4)
#define DISPSTAT_VCOUNT_IRQ (1 << 5)
#define DISPSTAT_VCOUNT_LINE_HIGH (1 << 7) /* bit 8 of the line the VCOUNT interrupt comes at */
#define DISPSTAT_VCOUNT_LINE_SHIFT 8       /* its bits 0-7 */

#define NDS_LINE_REGISTERS(R) R(VCOUNT, 0x04000006, 16, RW) /* current line, 0-262 */

#define NDS_SUB_DISPLAY_REGISTERS(R)                                                               \
    R(DISPCNT_SUB, 0x04001000, 32, RW) /* sub engine; zero shows white */
#define DISPCNT_BG_MODE_MASK (7 << 0)  /* 0: four text backgrounds; 5: 2 and 3 may be bitmaps */
#define DISPCNT_BG_MODE_5 5
#define DISPCNT_OBJ_1D (1 << 4) /* sprite tiles one after another, not a sheet of 32 by 32 */
#define DISPCNT_BG0 (1 << 8)    /* background n shown: DISPCNT_BG0 << n */
#define DISPCNT_BG3 (1 << 11)
#define DISPCNT_OBJ (1 << 12)            /* sprites shown */
#define DISPCNT_OBJ_1D_BOUNDARY_SHIFT 20 /* a sprite's tile number counts 32 << n bytes */
#define DISPCNT_OBJ_1D_BOUNDARY_MASK (3 << 20)

/* The text backgrounds' controls, BG0CNT to BG3CNT at BG0CNT_ADDR + 2n (the sub engine's 0x1000
   above), and their scroll, BGnHOFS and BGnVOFS at BG0HOFS_ADDR + 4n and + 2 (write-only, 9
   bits) */
#define NDS_BACKGROUND_REGISTERS(R)                                                                \
    R(BG0CNT, 0x04000008, 16, RW)                                                                  \
    R(BG0HOFS, 0x04000010, 16, RW)
#define BGCNT_SUB_OFFSET 0x1000
#define BGCNT_PRIORITY_MASK (3 << 0) /* 0 in front */
#define BGCNT_TILE_BASE_SHIFT 2      /* its tiles' start in its engine's VRAM, in 16 KB */
#define BGCNT_TILE_BASE_MASK (15 << 2)
#define BGCNT_256_COLOURS (1 << 7) /* else 16 palettes of 16 */
#define BGCNT_MAP_BASE_SHIFT 8     /* its map's start, in 2 KB */
#define BGCNT_MAP_BASE_MASK (31 << 8)
#define BGCNT_SIZE_MASK (3 << 14) /* text: 256x256, 512x256, 256x512, 512x512 */
#define BGOFS_MASK 0x1FF
/* A map entry: the tile, its flips and (16-colour tiles) its palette */
#define MAP_TILE_MASK 0x3FF
#define MAP_HFLIP (1 << 10)
#define MAP_VFLIP (1 << 11)
#define MAP_PALETTE_SHIFT 12

/* The palettes, 256 colours each (entry 0 of the backgrounds' is the backdrop), and the sprites'
   attributes, 128 of 8 bytes, of each engine */
#define BG_PALETTE_ADDR 0x05000000
#define SPRITE_PALETTE_ADDR 0x05000200
#define BG_PALETTE_SUB_ADDR 0x05000400
#define SPRITE_PALETTE_SUB_ADDR 0x05000600
#define PALETTE_COLOURS 256
#define OAM_ADDR 0x07000000
#define OAM_SUB_ADDR 0x07000400
#define OAM_SPRITES 128
#define ATTR0_Y_MASK 0xFF
#define ATTR0_HIDDEN (1 << 9)
#define ATTR0_256_COLOURS (1 << 13)
#define ATTR0_SHAPE_SHIFT 14 /* 0 square, 1 wide, 2 tall */
#define ATTR1_X_MASK 0x1FF   /* wraps at 512 */
#define ATTR1_HFLIP (1 << 12)
#define ATTR1_VFLIP (1 << 13)
#define ATTR1_SIZE_SHIFT 14
#define ATTR2_TILE_MASK 0x3FF
#define ATTR2_PRIORITY_SHIFT 10
#define ATTR2_PALETTE_SHIFT 12

/* The sub engine's background 3 as a rotatable bitmap: its control, then its transform (a 1.0
   of 256 on the diagonal shows the bitmap pixel for pixel) and its origin */
#define NDS_SUB_BITMAP_REGISTERS(R)                                                                \
    R(BG3CNT_SUB, 0x0400100E, 16, RW)                                                              \
    R(BG3PA_SUB, 0x04001030, 16, RW)                                                               \
    R(BG3PB_SUB, 0x04001032, 16, RW)                                                               \
    R(BG3PC_SUB, 0x04001034, 16, RW)                                                               \
    R(BG3PD_SUB, 0x04001036, 16, RW)                                                               \
    R(BG3X_SUB, 0x04001038, 32, RW)                                                                \
    R(BG3Y_SUB, 0x0400103C, 32, RW)
#define BGCNT_DIRECT_COLOUR (1 << 2) /* with BGCNT_BITMAP: 16-bit pixels, bit 15 opaque */
#define BGCNT_BITMAP (1 << 7)
#define BGCNT_BASE_SHIFT 8 /* the bitmap's start in its engine's VRAM, in 16 KB */
#define BGCNT_SIZE_SHIFT 14
#define BGCNT_SIZE_256X256 1

/* Master brightness of each engine; applies to the framebuffer mode too */
#define NDS_BRIGHTNESS_REGISTERS(R)                                                                \
    R(MASTER_BRIGHT, 0x0400006C, 16, RW)                                                           \
    R(MASTER_BRIGHT_SUB, 0x0400106C, 16, RW)
#define MASTER_BRIGHT_FACTOR_MASK (31 << 0) /* 0-16 */
#define MASTER_BRIGHT_MODE_SHIFT 14         /* 0 off, 1 towards white, 2 towards black */
#define MASTER_BRIGHT_MODE_MASK (3 << 14)

#define NDS_POWER_REGISTERS(R) R(POWCNT1, 0x04000304, 16, RW)
#define POWCNT1_LCD (1 << 0) /* never clear it */
#define POWCNT1_2D_A (1 << 1)
#define POWCNT1_RENDER_3D (1 << 2)
#define POWCNT1_GEOMETRY_3D (1 << 3)
#define POWCNT1_2D_B (1 << 9)
#define POWCNT1_SWAP (1 << 15) /* 1: engine A on the upper screen */

/* VRAM bank controls, 8 bits each: A-G, then WRAMCNT (not ours to touch), then H and I */
#define NDS_VRAM_BANK_REGISTERS(R)                                                                 \
    R(VRAMCNT_A, 0x04000240, 8, RW)                                                                \
    R(VRAMCNT_B, 0x04000241, 8, RW)                                                                \
    R(VRAMCNT_C, 0x04000242, 8, RW)                                                                \
    R(VRAMCNT_D, 0x04000243, 8, RW)                                                                \
    R(VRAMCNT_E, 0x04000244, 8, RW)                                                                \
    R(VRAMCNT_F, 0x04000245, 8, RW)                                                                \
    R(VRAMCNT_G, 0x04000246, 8, RW)                                                                \
    R(VRAMCNT_H, 0x04000248, 8, RW)                                                                \
    R(VRAMCNT_I, 0x04000249, 8, RW)
#define VRAMCNT_MST_SHIFT 0
#define VRAMCNT_MST_MASK (7 << 0)
#define VRAMCNT_OFFSET_SHIFT 3
#define VRAMCNT_OFFSET_MASK (3 << 3)
#define VRAMCNT_ENABLE (1 << 7)

/* Keys: a bit reads 0 while its button is down (nds/keys.h names them) */
#define NDS_KEY_REGISTERS(R) R(KEYINPUT, 0x04000130, 16, RO)
#define KEYINPUT_KEYS_MASK 0x03FF /* A..L; X, Y, touch and the lid reach the ARM7 only */

/* Interrupts, the same addresses on both processors */
#define NDS_INTERRUPT_REGISTERS(R)                                                                 \
    R(IME, 0x04000208, 16, RW)                                                                     \
    R(IE, 0x04000210, 32, RW)                                                                      \
    R(IF, 0x04000214, 32, RW) /* write 1 to acknowledge */
#define IME_ENABLE (1 << 0)
#define IRQ_VBLANK (1 << 0) /* bits of IE and IF */
#define IRQ_VCOUNT (1 << 2) /* VCOUNT reached DISPSTAT's line */
#define IRQ_TIMER0 (1 << 3) /* timer n: bit 3 + n */
#define IRQ_TIMER1 (1 << 4)
#define IRQ_TIMER2 (1 << 5)
#define IRQ_TIMER3 (1 << 6)
#define IRQ_IPC_SYNC (1 << 16) /* the other processor wrote IPCSYNC with IPCSYNC_SEND_IRQ */
#define IRQ_LID_OPEN (1 << 22) /* ARM7: the screens unfolded */

/* Link between the processors: bits 0-3 read the other side's bits 8-11 */
#define NDS_IPC_SYNC_REGISTERS(R) R(IPCSYNC, 0x04000180, 16, RW)
#define IPCSYNC_IN_MASK (15 << 0)
#define IPCSYNC_OUT_SHIFT 8
#define IPCSYNC_OUT_MASK (15 << 8)
#define IPCSYNC_SEND_IRQ (1 << 13)   /* write-only: interrupts the other side, if it allows */
#define IPCSYNC_IRQ_ENABLE (1 << 14) /* allow the other side's interrupt */

/* A FIFO of 16 words each way between the processors: each side sends into its own and
   receives from the other's. A read of an empty one reads the last word again and sets
   IPCFIFOCNT_ERROR */
#define NDS_IPC_FIFO_REGISTERS(R)                                                                  \
    R(IPCFIFOCNT, 0x04000184, 16, RW)                                                              \
    R(IPCFIFOSEND, 0x04000188, 32, RW) /* write-only */                                            \
    R(IPCFIFORECV, 0x04100000, 32, RO) /* read-only */
#define IPCFIFOCNT_SEND_EMPTY (1 << 0) /* read-only */
#define IPCFIFOCNT_SEND_FULL (1 << 1)  /* read-only */
#define IPCFIFOCNT_SEND_CLEAR (1 << 3) /* write-only: empties our send FIFO */
#define IPCFIFOCNT_RECV_EMPTY (1 << 8) /* read-only */
#define IPCFIFOCNT_ERROR (1 << 14)     /* write 1 to acknowledge */
#define IPCFIFOCNT_ENABLE (1 << 15)

/* ARM7: the keys beyond KEYINPUT, and the hinge; a bit reads 0 while pressed (the pen: while the
   screen is touched) */
#define NDS_ARM7_KEY_REGISTERS(R) R(EXTKEYIN, 0x04000136, 16, RO)
#define EXTKEYIN_X (1 << 0)
#define EXTKEYIN_Y (1 << 1)
#define EXTKEYIN_PEN_UP (1 << 6)
#define EXTKEYIN_LID_CLOSED (1 << 7) /* 1 while closed */

/* ARM7: the serial bus to the power-management chip, the firmware and the touch screen */
#define NDS_SPI_REGISTERS(R)                                                                       \
    R(SPICNT, 0x040001C0, 16, RW)                                                                  \
    R(SPIDATA, 0x040001C2, 16, RW) /* 8 bits of data; each write starts a transfer */
#define SPICNT_RATE_2MHZ 1
#define SPICNT_RATE_1MHZ 2
#define SPICNT_BUSY (1 << 7)
#define SPICNT_DEVICE_SHIFT 8
#define SPICNT_DEVICE_MASK (3 << 8)
#define SPICNT_DEVICE_POWER 0
#define SPICNT_DEVICE_TOUCH 2
#define SPICNT_HOLD (1 << 11) /* keep the chip selected after this byte */
#define SPICNT_ENABLE (1 << 15)

/* Registers of the power-management chip, reached through SPI: an index byte (with
   POWER_READ to read), then the value */
#define POWER_READ (1 << 7)
#define POWER_CONTROL 0
#define POWER_SOUND_AMP (1 << 0)
#define POWER_BACKLIGHT_LOWER (1 << 2)
#define POWER_BACKLIGHT_UPPER (1 << 3)
#define POWER_OFF (1 << 6) /* never set it */

/* The touch screen's controller, reached through SPI at 2 MHz: a control byte, then two bytes
   that hold a 12-bit reading of the channel it names, (first << 5) | (second >> 3) */
#define TOUCH_START (1 << 7)
#define TOUCH_CHANNEL_SHIFT 4
#define TOUCH_CHANNEL_Y 1
#define TOUCH_CHANNEL_X 5
#define TOUCH_READING_MASK 0xFFF

/* The firmware's user settings, which the console (or an emulator's direct boot) leaves in main
   RAM's last kilobyte (documented at its mirror 0x027FFC80, outside the ARM9's protection
   regions): the touch screen's calibration at +0x58, two points each as ADC x and y (16 bits),
   then the pixel's x and y (8 bits), pixels counted from 1 */
#define FIRMWARE_USER_SETTINGS_ADDR 0x023FFC80
#define FIRMWARE_TOUCH_CALIBRATION_ADDR (FIRMWARE_USER_SETTINGS_ADDR + 0x58)

/* Divider; the 64-bit registers are used as two 32-bit halves */
#define NDS_DIVIDER_REGISTERS(R)                                                                   \
    R(DIVCNT, 0x04000280, 16, RW)                                                                  \
    R(DIV_NUMER_L, 0x04000290, 32, RW)                                                             \
    R(DIV_NUMER_H, 0x04000294, 32, RW)                                                             \
    R(DIV_DENOM_L, 0x04000298, 32, RW)                                                             \
    R(DIV_DENOM_H, 0x0400029C, 32, RW)                                                             \
    R(DIV_RESULT_L, 0x040002A0, 32, RO)                                                            \
    R(DIV_RESULT_H, 0x040002A4, 32, RO)                                                            \
    R(DIVREM_RESULT_L, 0x040002A8, 32, RO)                                                         \
    R(DIVREM_RESULT_H, 0x040002AC, 32, RO)
#define DIVCNT_MODE_SHIFT 0
#define DIVCNT_MODE_MASK (3 << 0)
#define DIVCNT_MODE_32_32 0
#define DIVCNT_MODE_64_32 1
#define DIVCNT_MODE_64_64 2
#define DIVCNT_BY_ZERO (1 << 14) /* read-only */
#define DIVCNT_BUSY (1 << 15)    /* read-only */

/* DMA channel n: source, destination, then control at +8 */
#define DMA_BASE_ADDR 0x040000B0
#define DMA_STRIDE 12
#define DMA_SOURCE_OFFSET 0
#define DMA_DESTINATION_OFFSET 4
#define DMA_CONTROL_OFFSET 8
#define DMA_CONTROL_WIDTH 32
#define DMA_CONTROL_ENABLE 0x80000000
#define DMA_CONTROL_COUNT_MASK 0x001FFFFF /* units to move */
#define DMA_CONTROL_SOURCE_FIXED (2 << 23)
#define DMA_CONTROL_SOURCE_MASK (3 << 23)
#define DMA_CONTROL_REPEAT (1 << 25)
#define DMA_CONTROL_32_BIT (1 << 26)
#define DMA_CONTROL_START_VBLANK (1 << 27) /* start timing 1: at each vertical blank */
/* ARM9: a word each channel n can take as its fixed source, for a fill */
#define DMA_FILL_BASE_ADDR 0x040000E0 /* + 4n */
#define DMA_FILL_WIDTH 32

/* Timer n: counter (reload on write) at +0, control at +2 */
#define TIMER_BASE_ADDR 0x04000100
#define TIMER_STRIDE 4
#define TIMER_CONTROL_OFFSET 2
#define TIMER_WIDTH 16
#define TIMER_PRESCALER_MASK (3 << 0) /* counts at the bus clock over 1, 64, 256 or 1024 */
#define TIMER_DIV_1 0
#define TIMER_DIV_64 1
#define TIMER_DIV_256 2
#define TIMER_DIV_1024 3
#define TIMER_CASCADE (1 << 2)
#define TIMER_IRQ (1 << 6)
#define TIMER_ENABLE (1 << 7)

/* Words the BIOS keeps at the top of DTCM: the interrupt flags its VBlankIntrWait reads, and the
   handler its IRQ vector calls */
#define NDS_BIOS_REGISTERS(R)                                                                      \
    R(BIOS_IRQ_FLAGS, (DTCM_BASE + DTCM_SIZE - 8), 32, RW)                                         \
    R(BIOS_IRQ_HANDLER, (DTCM_BASE + DTCM_SIZE - 4), 32, RW)

/* VRAM banks A-D in their LCDC mapping, 128 KB each */
#define VRAM_A_ADDR 0x06800000
#define VRAM_A_SIZE 0x20000
#define VRAM_B_ADDR 0x06820000
#define VRAM_B_SIZE 0x20000
#define VRAM_C_ADDR 0x06840000
#define VRAM_C_SIZE 0x20000
#define VRAM_D_ADDR 0x06860000
#define VRAM_D_SIZE 0x20000
/* The sub engine's background VRAM, where bank C is in its mapping 4 */
#define VRAM_SUB_BG_ADDR 0x06200000
#define VRAMCNT_C_SUB_BG 4
/* What each engine's backgrounds and sprites see, wherever banks are mapped for them */
#define BG_VRAM_ADDR 0x06000000
#define SPRITE_VRAM_ADDR 0x06400000
#define BG_VRAM_SUB_ADDR VRAM_SUB_BG_ADDR
#define SPRITE_VRAM_SUB_ADDR 0x06600000
/* Banks E to I in their LCDC mapping: 64, 16, 16, 32 and 16 KB */
#define VRAM_E_ADDR 0x06880000
#define VRAM_F_ADDR 0x06890000
#define VRAM_G_ADDR 0x06894000
#define VRAM_H_ADDR 0x06898000
#define VRAM_I_ADDR 0x068A0000

/* Every register of the tables above, once: R(NAME, address, width in bits, RW or RO) */
/* clang-format off */
#define NDS_IO_REGISTERS(R) \
    NDS_DISPLAY_REGISTERS(R) \
    NDS_DISPLAY_STATUS_REGISTERS(R) \
    NDS_LINE_REGISTERS(R) \
    NDS_SUB_DISPLAY_REGISTERS(R) \
    NDS_BACKGROUND_REGISTERS(R) \
    NDS_SUB_BITMAP_REGISTERS(R) \
    NDS_BRIGHTNESS_REGISTERS(R) \
    NDS_POWER_REGISTERS(R) \
    NDS_VRAM_BANK_REGISTERS(R) \
    NDS_KEY_REGISTERS(R) \
    NDS_INTERRUPT_REGISTERS(R) \
    NDS_IPC_SYNC_REGISTERS(R) \
    NDS_IPC_FIFO_REGISTERS(R) \
    NDS_ARM7_KEY_REGISTERS(R) \
    NDS_SPI_REGISTERS(R) \
    NDS_DIVIDER_REGISTERS(R) \
    NDS_BIOS_REGISTERS(R)
/* clang-format on */

/* A row's NAME_ADDR and NAME_WIDTH, and NAME_READ_ONLY (1 for a register the CPU only reads,
   whose write the compiler refuses), in every language that includes this file: constants in C
   and C++ (registers.h's NDS_REGISTER makes them for a register of one's own too), symbols in
   assembly */
#define NDS_READ_ONLY_RO 1
#define NDS_READ_ONLY_RW 0
#if defined(__ASSEMBLER__)
#define NDS_REGISTER_CONSTANTS(name, address, width, access) .equ name##_ADDR, address;
NDS_IO_REGISTERS(NDS_REGISTER_CONSTANTS)
#else
#if defined(__cplusplus)
#define NDS_REGISTER_CONSTANTS(name, address, width, access)                                       \
    inline constexpr unsigned name##_ADDR = address;                                               \
    inline constexpr int name##_WIDTH = width;                                                     \
    inline constexpr int name##_READ_ONLY = NDS_READ_ONLY_##access
#else
#define NDS_REGISTER_CONSTANTS(name, address, width, access)                                       \
    enum { name##_ADDR = address, name##_WIDTH = width, name##_READ_ONLY = NDS_READ_ONLY_##access }
#endif
#define NDS_REGISTER_CONSTANTS_ROW(name, address, width, access)                                   \
    NDS_REGISTER_CONSTANTS(name, address, width, access);
NDS_IO_REGISTERS(NDS_REGISTER_CONSTANTS_ROW)
#undef NDS_REGISTER_CONSTANTS_ROW
#endif

#endif
