/*
 * Swaps one byte per call, polling busy before touching the registers and before reading back.
 */
#include "spi.h"
#include "nds/registers.h"

void spiWaitWhileBusy() {
    while (readReg(SPICNT) & SPICNT_BUSY) {
    }
}

u8 spiTransfer(u16 control, u8 byte) {
    spiWaitWhileBusy();
    writeReg(SPICNT, control);
    writeReg(SPIDATA, byte);
    spiWaitWhileBusy();
    return static_cast<u8>(readReg(SPIDATA));
}
