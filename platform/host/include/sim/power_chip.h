#pragma once
// The power-management chip as the ARM7 meets it on its serial bus: a byte with the chip held
// selected is a register index (POWER_READ set to read), the byte after it, with the chip
// released, the value written, or 0 while the register's value comes back.
#include "nds/io.h"
#include "nds/types.h"
#include <array>
#include <cstddef>

namespace sim {

class PowerChip {
  public:
    // One byte of a transfer; held says the chip stays selected after it. Returns the reply.
    u8 transfer(u8 byte, bool held);
    u8 reg(int index) const { return registers_[std::size_t(index)]; }
    void setReg(int index, u8 value) { registers_[std::size_t(index)] = value; }
    // How many values were written to POWER_CONTROL, and whether one had POWER_OFF.
    int controlWrites() const { return controlWrites_; }
    bool powerOffWritten() const { return powerOff_; }

  private:
    std::array<u8, 8> registers_{};
    bool selected_ = false;
    u8 index_ = 0;
    int controlWrites_ = 0;
    bool powerOff_ = false;
};

} // namespace sim
