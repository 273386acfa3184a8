#include "nds/dma.h"
#include "nds/backend.h"
#include <string.h>

namespace {

// The channel that is never the display's or the card's.
constexpr int kChannel = 3;
constexpr u32 kCacheLine = 32;

// Each data cache line over [start, start + bytes): written back, and with drop also dropped, so
// that DMA reads what the CPU wrote and the CPU reads what DMA wrote. Then the write buffer
// drains, so that no store of the CPU's lands after the transfer has begun.
void keepCacheRight(const void* start, u32 bytes, bool drop) {
    const u32 first = reinterpret_cast<u32>(start) & ~(kCacheLine - 1);
    const u32 end = reinterpret_cast<u32>(start) + bytes;
    for (u32 line = first; line < end; line += kCacheLine) {
        if (drop)
            asm volatile("mcr p15, 0, %0, c7, c14, 1" : : "r"(line) : "memory");
        else
            asm volatile("mcr p15, 0, %0, c7, c10, 1" : : "r"(line) : "memory");
    }
    asm volatile("mcr p15, 0, %0, c7, c10, 4" : : "r"(0) : "memory");
}

// One transfer of bytes (a multiple of 4 with words, of 2 without), in pieces of at most the
// channel's count.
void transfer(u32 source, u32 destination, u32 bytes, u32 control) {
    const u32 unit = control & DMA_CONTROL_32_BIT ? 4 : 2;
    while (bytes > 0) {
        const u32 units =
            bytes / unit < DMA_CONTROL_COUNT_MASK ? bytes / unit : DMA_CONTROL_COUNT_MASK;
        writeReg(dmaSource(kChannel), source);
        writeReg(dmaDestination(kChannel), destination);
        writeReg(dmaControl(kChannel), control | DMA_CONTROL_ENABLE | units);
        while (readReg(dmaControl(kChannel)) & DMA_CONTROL_ENABLE) {
        }
        if (!(control & DMA_CONTROL_SOURCE_FIXED))
            source += units * unit;
        destination += units * unit;
        bytes -= units * unit;
    }
}

} // namespace

void dmaCopy(const void* source, void* destination, u32 bytes) {
    const u32 from = reinterpret_cast<u32>(source), to = reinterpret_cast<u32>(destination);
    if ((from | to | bytes) & 1) {
        memcpy(destination, source, bytes);
        return;
    }
    keepCacheRight(source, bytes, false);
    keepCacheRight(destination, bytes, true);
    transfer(from, to, bytes, (from | to | bytes) & 3 ? 0 : DMA_CONTROL_32_BIT);
}

void dmaFillHalfWords(u16 value, void* destination, u32 bytes) {
    const u32 to = reinterpret_cast<u32>(destination);
    if (to & 1) {
        // Only a byte-wise fill can start at an odd address; memset stores it safely.
        for (u32 i = 0; i < bytes; ++i) {
            const u8 byte = static_cast<u8>((to + i) & 1 ? value >> 8 : value);
            memset(static_cast<u8*>(destination) + i, byte, 1);
        }
        return;
    }
    keepCacheRight(destination, bytes, true);
    writeReg(dmaFill(kChannel), static_cast<u32>(value) * 0x10001u);
    const u32 whole = bytes & ~1u;
    transfer(dmaFill(kChannel).address, to, whole,
             DMA_CONTROL_SOURCE_FIXED | ((to | whole) & 3 ? 0 : DMA_CONTROL_32_BIT));
    if (bytes & 1)
        memset(static_cast<u8*>(destination) + whole, value & 0xFF, 1);
}
