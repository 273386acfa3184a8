/*
 * Gives a simulated processor its I/O registers. A table row fixes each register's address, width,
 * behaviour and writable bits, and a slot pairs that row with the stored value. Program accesses
 * go through read and write, which look the slot up, fault on a bad address or width, then switch
 * on the behaviour, with side effects such as advancing a FIFO or finishing a division. The
 * console and the tests use peek and poke instead, which reach the stored value with none of those
 * effects. Divider, FIFO, key, touch and power-chip state lives beside the slots, so a stored
 * value alone is not always what a read returns.
 */
#include "sim/register_file.h"
#include "nds/division.h"
#include "nds/registers.h"
#include <cstdio>

namespace sim {

namespace {

std::string hex(u32 value) {
    // Ten characters and the terminator need 11 bytes, so 12 hold any 32-bit value.
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

template <typename T>
RegisterRow row(const char* name, Register<T> reg, Behaviour behaviour, u32 writeMask = ~0u) {
    // The mask is cut to the register's width, so the default ~0u becomes 0xFFFF for a 16-bit
    // register and a write cannot store bits the register does not have.
    return {name, reg.address, int(sizeof(T)), behaviour, writeMask & T(~T(0))};
}
// A read-only register's row: what the CPU writes to it is the behaviour's to keep or drop.
template <typename T>
RegisterRow row(const char* name, ReadOnlyRegister<T> reg, Behaviour behaviour,
                u32 writeMask = ~0u) {
    return row(name, reg.forReading(), behaviour, writeMask);
}

// DISPSTAT's status bits are the console's, and bit 6 is unused; the ARM9 and ARM7 each have one.
constexpr u32 kDispstatWritable =
    ~u32(DISPSTAT_IN_VBLANK | DISPSTAT_IN_HBLANK | DISPSTAT_VCOUNT_MATCH | 1 << 6);

// A write never stores the remaining bits, so they cannot upset the console's test that VRAMCNT_A
// equals VRAMCNT_ENABLE exactly.
constexpr u32 kVramcntWritable = VRAMCNT_MST_MASK | VRAMCNT_OFFSET_MASK | VRAMCNT_ENABLE;

// Each row's name is its register's: ROW(DISPCNT, ...) for row("DISPCNT", DISPCNT, ...).
#define ROW(reg, ...) row(#reg, reg, __VA_ARGS__)

} // namespace

const std::vector<RegisterRow>& registerTable() {
    using B = Behaviour;
    // Static because slots keep pointers to these rows: the table must outlive every register file
    // built on it, copies included, and must not change. A mask of 0 on a plain storage or
    // read-only row means that a write is accepted and logged but leaves the value alone.
    static const std::vector<RegisterRow> table = {
        ROW(DISPCNT, B::storage),
        ROW(DISPSTAT, B::displayStatus, kDispstatWritable),
        ROW(VCOUNT, B::lineCount, 0),
        ROW(DISPCNT_SUB, B::storage),
        ROW(MASTER_BRIGHT, B::storage, MASTER_BRIGHT_FACTOR_MASK | MASTER_BRIGHT_MODE_MASK),
        ROW(MASTER_BRIGHT_SUB, B::storage, MASTER_BRIGHT_FACTOR_MASK | MASTER_BRIGHT_MODE_MASK),
        ROW(POWCNT1, B::storage,
            POWCNT1_LCD | POWCNT1_2D_A | POWCNT1_RENDER_3D | POWCNT1_GEOMETRY_3D | POWCNT1_2D_B |
                POWCNT1_SWAP),
        ROW(VRAMCNT_A, B::storage, kVramcntWritable),
        ROW(VRAMCNT_B, B::storage, kVramcntWritable),
        ROW(VRAMCNT_C, B::storage, kVramcntWritable),
        ROW(VRAMCNT_D, B::storage, kVramcntWritable),
        ROW(VRAMCNT_E, B::storage, kVramcntWritable),
        ROW(VRAMCNT_F, B::storage, kVramcntWritable),
        ROW(VRAMCNT_G, B::storage, kVramcntWritable),
        ROW(VRAMCNT_H, B::storage, kVramcntWritable),
        ROW(VRAMCNT_I, B::storage, kVramcntWritable),
        row("DMA0SAD", dmaSource(0), B::storage),
        row("DMA0DAD", dmaDestination(0), B::storage),
        row("DMA0CNT", dmaControl(0), B::storage),
        row("DMA1SAD", dmaSource(1), B::storage),
        row("DMA1DAD", dmaDestination(1), B::storage),
        row("DMA1CNT", dmaControl(1), B::storage),
        row("DMA2SAD", dmaSource(2), B::storage),
        row("DMA2DAD", dmaDestination(2), B::storage),
        row("DMA2CNT", dmaControl(2), B::storage),
        row("DMA3SAD", dmaSource(3), B::storage),
        row("DMA3DAD", dmaDestination(3), B::storage),
        row("DMA3CNT", dmaControl(3), B::storage),
        row("TM0CNT_L", timerCounter(0), B::storage),
        row("TM0CNT_H", timerControl(0), B::storage),
        row("TM1CNT_L", timerCounter(1), B::storage),
        row("TM1CNT_H", timerControl(1), B::storage),
        row("TM2CNT_L", timerCounter(2), B::storage),
        row("TM2CNT_H", timerControl(2), B::storage),
        row("TM3CNT_L", timerCounter(3), B::storage),
        row("TM3CNT_H", timerControl(3), B::storage),
        ROW(IPCSYNC, B::ipcSyncEchoed, IPCSYNC_OUT_MASK | IPCSYNC_IRQ_ENABLE),
        ROW(IPCFIFOCNT, B::fifoControl, IPCFIFOCNT_ENABLE),
        ROW(IPCFIFOSEND, B::fifoSend, 0),
        ROW(IPCFIFORECV, B::fifoReceive, 0),
        ROW(KEYINPUT, B::keyInput, 0),
        ROW(IME, B::storage, IME_ENABLE),
        ROW(IE, B::storage),
        ROW(IF, B::writeOneToClear),
        ROW(DIVCNT, B::dividerControl, DIVCNT_MODE_MASK),
        ROW(DIV_NUMER_L, B::dividerOperand),
        ROW(DIV_NUMER_H, B::dividerOperand),
        ROW(DIV_DENOM_L, B::dividerOperand),
        ROW(DIV_DENOM_H, B::dividerOperand),
        ROW(DIV_RESULT_L, B::dividerResult, 0),
        ROW(DIV_RESULT_H, B::dividerResult, 0),
        ROW(DIVREM_RESULT_L, B::dividerResult, 0),
        ROW(DIVREM_RESULT_H, B::dividerResult, 0),
        ROW(BIOS_IRQ_FLAGS, B::storage),
        ROW(BIOS_IRQ_HANDLER, B::storage),
    };
    return table;
}

// Kept apart from the ARM9's table because both processors have registers at the same addresses
// that behave differently here. IPCSYNC is not echoed on this side, so the other nibble changes
// only through setOtherSync or reset.
const std::vector<RegisterRow>& arm7RegisterTable() {
    using B = Behaviour;
    static const std::vector<RegisterRow> table = {
        ROW(DISPSTAT, B::displayStatus, kDispstatWritable),
        ROW(IME, B::storage, IME_ENABLE),
        ROW(IE, B::storage),
        ROW(IF, B::writeOneToClear),
        ROW(IPCSYNC, B::ipcSync, IPCSYNC_OUT_MASK | IPCSYNC_IRQ_ENABLE),
        ROW(IPCFIFOCNT, B::fifoControl, IPCFIFOCNT_ENABLE),
        ROW(IPCFIFOSEND, B::fifoSend, 0),
        ROW(IPCFIFORECV, B::fifoReceive, 0),
        ROW(EXTKEYIN, B::storage, 0),               // read-only; a test pokes the keys and lid
        ROW(SPICNT, B::storage, ~u32(SPICNT_BUSY)), // transfers end at once: never busy
        ROW(SPIDATA, B::spiData, 0xFF),
    };
    return table;
}

// Stores the address of each row, not a copy, so the table passed in must not be a temporary.
RegisterFile::RegisterFile(const std::vector<RegisterRow>& table) {
    for (const RegisterRow& r : table)
        slots_.push_back({&r, 0});
}

// Besides the slots, this clears what tests set up: touch readings, power-chip registers, the
// other side's nibble and a silenced companion. Such settings have to be made after the reset, and
// Console::boot does one before it calls its loader.
void RegisterFile::reset() {
    for (Slot& s : slots_)
        s.value = 0;
    // The keys are active low, so all bits set means that no button is down; zero would read as
    // every button held.
    keyInput_ = KEYINPUT_KEYS_MASK;
    inVBlank_ = false;
    dividerBusy_ = pendingByZero_ = false;
    pendingQuotient_ = pendingRemainder_ = 0;
    otherSync_ = 0;
    companionAnswers_ = true;
    line_ = 0;
    powerChip_ = PowerChip();
    sent_.clear();
    received_.clear();
    lastReceived_ = 0;
    fifoError_ = false;
    touchX_ = touchY_ = touchReply_ = 0;
    touchByte_ = 0;
}

void RegisterFile::receiveWord(u32 word) {
    constexpr size_t kFifoWords = 16;
    // A seventeenth word is dropped and the sixteen already waiting stay in order. The FIFO need
    // not be enabled for words to arrive, only for them to be read.
    if (received_.size() < kFifoWords)
        received_.push_back(word);
}

// Matches a register's first address only; an address inside a wider register finds nothing. The
// pointer stays good because slots_ grows only in the constructor, which lets read and write hold
// a slot while they poke others.
RegisterFile::Slot* RegisterFile::find(uint32 address) {
    for (Slot& s : slots_)
        if (s.row->address == address)
            return &s;
    return nullptr;
}

const RegisterFile::Slot* RegisterFile::find(uint32 address) const {
    return const_cast<RegisterFile*>(this)->find(address);
}

RegisterFile::Slot& RegisterFile::slot(uint32 address, int width) {
    Slot* s = find(address);
    if (!s)
        throw Fault("no register at " + hex(address) + " (" + std::to_string(width * 8) +
                    "-bit access)");
    // Accesses are not split or joined: one 32-bit access across two 16-bit registers faults
    // instead of reaching both.
    if (s->row->width != width)
        throw Fault(std::string(s->row->name) + " is " + std::to_string(s->row->width * 8) +
                    " bits wide but was accessed with " + std::to_string(width * 8) + " bits");
    return *s;
}

// Returns the stored value, not what a read would give: KEYINPUT, VCOUNT and DISPSTAT's blank bit
// are worked out only in read. An address without a register gives 0, with no fault.
u32 RegisterFile::peek(uint32 address) const {
    const Slot* s = find(address);
    return s ? s->value : 0;
}

// Ignores the write mask, which is how division results and EXTKEYIN get their values although
// their masks are 0. An unknown address is ignored.
void RegisterFile::poke(uint32 address, u32 value) {
    if (Slot* s = find(address))
        s->value = value;
}

void RegisterFile::raiseInterrupt(u32 bits) {
    // Goes through poke because a write to IF would clear these bits instead of setting them.
    poke(IF.address, peek(IF.address) | bits);
}

u32 RegisterFile::read(uint32 address, int width) {
    Slot& s = slot(address, width);
    u32 value = s.value;
    switch (s.row->behaviour) {
    case Behaviour::keyInput:
        value = keyInput_;
        break;
    case Behaviour::displayStatus:
        value = (s.value & ~u32(DISPSTAT_IN_VBLANK)) | (inVBlank_ ? DISPSTAT_IN_VBLANK : 0);
        break;
    case Behaviour::ipcSync:
    case Behaviour::ipcSyncEchoed:
        // The stored part has no incoming bits, since the write mask leaves them out, so the other
        // side's nibble can simply be ORed in.
        value = s.value | otherSync_;
        break;
    case Behaviour::lineCount:
        // Moving on at each read lets a loop that polls for a line end, although no time passes:
        // successive reads give 0, 1 and so on to 262, then 0 again.
        value = line_;
        line_ = u16((line_ + 1) % LINES_PER_FRAME); // SCREEN_HEIGHT drawn, the rest blank
        break;
    case Behaviour::dividerControl:
        // Composed before the busy flag drops, so the first read after a division starts shows
        // busy and the second does not. Code that reads the results without polling DIVCNT still
        // gets the previous ones.
        value = s.value | (pendingByZero_ ? DIVCNT_BY_ZERO : 0) | (dividerBusy_ ? DIVCNT_BUSY : 0);
        if (dividerBusy_) {
            // The poll that sees busy is the last: the results are in place for the next access.
            dividerBusy_ = false;
            poke(DIV_RESULT_L.address, u32(pendingQuotient_));
            poke(DIV_RESULT_H.address, u32(pendingQuotient_ >> 32));
            poke(DIVREM_RESULT_L.address, u32(pendingRemainder_));
            poke(DIVREM_RESULT_H.address, u32(pendingRemainder_ >> 32));
        }
        break;
    case Behaviour::fifoControl:
        value = s.value | (sent_.empty() ? IPCFIFOCNT_SEND_EMPTY : 0) |
                (sent_.size() >= 16 ? IPCFIFOCNT_SEND_FULL : 0) |
                (received_.empty() ? IPCFIFOCNT_RECV_EMPTY : 0) |
                (fifoError_ ? IPCFIFOCNT_ERROR : 0);
        break;
    case Behaviour::fifoReceive:
        // An empty or disabled FIFO repeats the last word taken and latches the error until
        // IPCFIFOCNT acknowledges it. With 5 and 7 queued, three reads give 5, 7 and 7, the third
        // setting the error. Words queued while it is disabled are kept.
        if (received_.empty() || !(peek(IPCFIFOCNT_ADDR) & IPCFIFOCNT_ENABLE)) {
            fifoError_ = true;
            value = lastReceived_;
        } else {
            value = lastReceived_ = received_.front();
            received_.erase(received_.begin());
        }
        break;
    default:
        break;
    }
    if (logging_)
        log_.push_back({address, width, false, value});
    return value;
}

void RegisterFile::write(uint32 address, int width, u32 value) {
    Slot& s = slot(address, width);
    // Logged before it takes effect and unmasked, so the log shows what the program wrote, even
    // when SPIDATA then faults. A bad address or width faults earlier and leaves no entry.
    if (logging_)
        log_.push_back({address, width, true, value});
    switch (s.row->behaviour) {
    case Behaviour::writeOneToClear:
        // With 5 stored, writing 1 leaves 4; writing 0 changes nothing.
        s.value &= ~value;
        break;
    case Behaviour::ipcSyncEchoed:
        s.value = (s.value & ~s.row->writeMask) | (value & s.row->writeMask);
        // The echo is immediate: after 0x0500 is written, the next read gives 0x0505. A silent
        // companion leaves the old nibble, so a handshake waiting for a match does not advance.
        if (companionAnswers_)
            otherSync_ = u16((value & IPCSYNC_OUT_MASK) >> IPCSYNC_OUT_SHIFT);
        break;
    case Behaviour::dividerControl:
    case Behaviour::dividerOperand:
        s.value = (s.value & ~s.row->writeMask) | (value & s.row->writeMask);
        startDivision();
        break;
    case Behaviour::spiData: {
        const u32 control = peek(SPICNT_ADDR);
        const u32 device = (control & SPICNT_DEVICE_MASK) >> SPICNT_DEVICE_SHIFT;
        if (!(control & SPICNT_ENABLE) ||
            (device != SPICNT_DEVICE_POWER && device != SPICNT_DEVICE_TOUCH))
            throw Fault("SPIDATA written without the power-management chip or the touch "
                        "controller selected (SPICNT = " +
                        hex(control) + ")");
        if (device == SPICNT_DEVICE_POWER) {
            // The reply is stored as SPIDATA's value, where the next read finds it. The hold bit
            // is taken from SPICNT at this moment, so SPICNT must be set before each byte is
            // written.
            s.value = powerChip_.transfer(u8(value), control & SPICNT_HOLD);
            break;
        }
        // The touch controller: a control byte starts a conversion of its channel, which the two
        // bytes after it carry, the reading's top 7 bits then its low 5 in bits 3-7.
        if (value & TOUCH_START) {
            const u32 channel = (value >> TOUCH_CHANNEL_SHIFT) & 7;
            touchReply_ = channel == TOUCH_CHANNEL_X   ? touchX_
                          : channel == TOUCH_CHANNEL_Y ? touchY_
                                                       : 0;
            touchByte_ = 0;
            s.value = 0;
        } else {
            // A reading of 0xABC goes out as 0x55, then 0xE0; joined as 0x55E0 and shifted right
            // by 3, they give 0xABC again. Further bytes are 0 until a new control byte.
            s.value = touchByte_ == 0   ? touchReply_ >> 5
                      : touchByte_ == 1 ? (touchReply_ & 0x1F) << 3
                                        : 0;
            ++touchByte_;
        }
        break;
    }
    case Behaviour::fifoControl:
        // Only the send queue is emptied; received words stay. Clearing, acknowledging and
        // enabling can share one write, as each bit is handled separately.
        if (value & IPCFIFOCNT_SEND_CLEAR)
            sent_.clear();
        if (value & IPCFIFOCNT_ERROR)
            fifoError_ = false;
        s.value = value & s.row->writeMask;
        break;
    case Behaviour::fifoSend:
        if ((peek(IPCFIFOCNT_ADDR) & IPCFIFOCNT_ENABLE) && sent_.size() < 16)
            sent_.push_back(value);
        break;
    default:
        s.value = (s.value & ~s.row->writeMask) | (value & s.row->writeMask);
        break;
    }
}

// Runs on every write to DIVCNT or to half of an operand, so a 64-bit operand written in two
// halves passes through a mixed value. Only the last division before the poll counts, because each
// one replaces the pending results. After a reset the denominator is 0, so writing the numerator
// first divides by zero on the way, and hardwareDivide has to accept that.
void RegisterFile::startDivision() {
    const u16 mode = u16((peek(DIVCNT.address) & DIVCNT_MODE_MASK) >> DIVCNT_MODE_SHIFT);
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const s64 num = s64(u64(peek(DIV_NUMER_H.address)) << 32 | peek(DIV_NUMER_L.address));
    const s64 den = s64(u64(peek(DIV_DENOM_H.address)) << 32 | peek(DIV_DENOM_L.address));
    const DivisionResult r = hardwareDivide(mode, num, den);
    pendingQuotient_ = u64(r.quotient);
    pendingRemainder_ = u64(r.remainder);
    // Tests all 64 bits whatever the mode, so a denominator whose low word alone is zero does not
    // set the flag, even in mode 0.
    pendingByZero_ = den == 0;
    dividerBusy_ = true;
}

} // namespace sim
