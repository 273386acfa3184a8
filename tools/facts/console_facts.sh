# Made by vexlo-console-facts (tools/facts/console_facts.cpp) from
# the console's headers; never edit it: `make facts` writes it again.
# Sourced by the shell scripts (. console_facts.sh).
SCREEN_WIDTH=256 # each screen's width in pixels
SCREEN_HEIGHT=192 # each screen's height in pixels
SCREEN_PIXELS=49152 # one screen's pixel count
WHITE=0x7FFF # the 15-bit pixel with every channel full
RGB15_MASK=0x7FFF # a pixel's colour bits; bit 15 is no colour
BUS_CLOCK_HZ=33513982 # the bus clock
FRAME_BUS_CYCLES=560190 # bus cycles a frame
FRAMES_PER_SECOND=59.82609828808083 # the bus clock over a frame's cycles
MAIN_RAM_BASE=0x2000000 # main RAM
MAIN_RAM_SIZE=0x400000 # its size in bytes
IO_BASE=0x4000000 # the I/O registers
VRAM_A_ADDR=0x6800000 # VRAM bank A, as the CPU writes it
ITCM_BASE=0x1FF8000 # where the ARM9's code memory starts
ITCM_SIZE=0x8000 # its size in bytes
