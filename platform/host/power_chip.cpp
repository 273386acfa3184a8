#include "sim/power_chip.h"

namespace sim {

u8 PowerChip::transfer(u8 byte, bool held) {
    u8 reply = 0;
    if (!selected_) {
        index_ = byte;
    } else {
        const int r = index_ & 7;
        if (index_ & POWER_READ) {
            reply = registers_[std::size_t(r)];
        } else {
            registers_[std::size_t(r)] = byte;
            if (r == POWER_CONTROL) {
                ++controlWrites_;
                powerOff_ |= (byte & POWER_OFF) != 0;
            }
        }
    }
    // A command is two bytes: the chip lets go after the second or whenever it is released.
    selected_ = held && !selected_;
    return reply;
}

} // namespace sim
