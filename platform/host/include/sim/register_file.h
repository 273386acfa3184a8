#pragma once
// The simulated console's I/O registers: one table says what each register does, and every access
// goes through it and into a log that tests can read.
#include "nds/io.h"
#include "nds/types.h"
#include "sim/power_chip.h"
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// A fault the real console would not report but would show as a hang or a wrong picture.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Behaviour {
    storage,         // reads what was written, through a mask of writable bits
    keyInput,        // read-only, active low, from the key source
    writeOneToClear, // a 1 written acknowledges that bit
    dividerControl,  // mode bits writable; bit 14 zero denominator and bit 15 busy read-only
    dividerOperand,  // a write starts a division
    dividerResult,   // read-only
    displayStatus,   // bit 0 reads whether the console is in vertical blank
    ipcSync,         // bits 0-3 show the other processor's nibble; bit 13 is not kept
    ipcSyncEchoed,   // the same, and a companion that answers echoes the nibble written
    lineCount,       // VCOUNT: read-only, one line further at every read, 0-262
    spiData,         // a write is one byte to the chip SPICNT selects; a read its reply
    fifoControl,     // IPCFIFOCNT: the two FIFOs' state read, clear and acknowledge written
    fifoSend,        // a write goes into our send FIFO, while enabled and not full
    fifoReceive,     // a read takes the oldest word the other side sent
};

struct RegisterRow {
    const char* name;
    uint32 address;
    int width; // bytes
    Behaviour behaviour;
    u32 writeMask;
};

// Every register the platform layer may touch on the host: the ARM9's, and the ARM7's that the
// companion touches.
const std::vector<RegisterRow>& registerTable();
const std::vector<RegisterRow>& arm7RegisterTable();

struct Access {
    uint32 address;
    int width;
    bool write;
    u32 value;
    bool operator==(const Access&) const = default;
};

class RegisterFile {
  public:
    explicit RegisterFile(const std::vector<RegisterRow>& table = registerTable());
    // Every register zero, as at power-on; the log is kept.
    void reset();

    u32 read(uint32 address, int width);
    void write(uint32 address, int width, u32 value);

    // What the console itself does, bypassing the log: raise an interrupt, sample the keys.
    void raiseInterrupt(u32 bits);
    // The buttons of keys (KEYPAD_BITS) down, as the ARM9 reads them: active low, bits 10-15 0.
    void setKeysHeld(u16 keys) { keyInput_ = u16(~keys & KEYINPUT_KEYS_MASK); }
    // KEYINPUT as it will read, bit for bit.
    void setKeyInput(u16 raw) { keyInput_ = raw; }
    void setInVBlank(bool in) { inVBlank_ = in; }
    u32 peek(uint32 address) const;
    void poke(uint32 address, u32 value);
    // The other processor's IPCSYNC nibble, as this side reads it in bits 0-3.
    void setOtherSync(u16 nibble) { otherSync_ = u16(nibble & IPCSYNC_IN_MASK); }
    // Whether the simulated companion answers the handshake (ipcSyncEchoed) or stays silent.
    void setCompanionAnswers(bool answers) { companionAnswers_ = answers; }
    PowerChip& powerChip() { return powerChip_; }
    // A word the other processor sends, in our receive FIFO (16 at most, as on the console).
    void receiveWord(u32 word);
    // The words in our send FIFO, oldest first.
    const std::vector<u32>& sentWords() const { return sent_; }
    // What the touch controller answers on the serial bus, for the X and the Y channel.
    void setTouchReadings(u16 x, u16 y) { touchX_ = x, touchY_ = y; }

    // Every access while logging is on, which only a test that reads the log asks for (through
    // AccessRecording), so that a run of any length holds the same memory.
    std::vector<Access>& log() { return log_; }
    void setLogging(bool on) { logging_ = on; }
    bool logging() const { return logging_; }

  private:
    struct Slot {
        const RegisterRow* row;
        u32 value;
    };
    Slot& slot(uint32 address, int width);
    Slot* find(uint32 address);
    const Slot* find(uint32 address) const;
    void startDivision();

    std::vector<Slot> slots_;
    std::vector<Access> log_;
    bool logging_ = false;
    u16 keyInput_ = KEYINPUT_KEYS_MASK;
    bool inVBlank_ = false;
    u16 otherSync_ = 0;
    bool companionAnswers_ = true;
    u16 line_ = 0;
    PowerChip powerChip_;
    std::vector<u32> sent_, received_;
    u32 lastReceived_ = 0;
    bool fifoError_ = false;
    u16 touchX_ = 0, touchY_ = 0;
    u16 touchReply_ = 0; // the conversion the controller is sending
    int touchByte_ = 0;  // which of its two bytes comes next
    // A division's results appear once DIVCNT has been seen busy, as after the hardware's 18
    // cycles.
    bool dividerBusy_ = false;
    u64 pendingQuotient_ = 0, pendingRemainder_ = 0;
    bool pendingByZero_ = false;
};

// While it lives, the platform calls of this thread reach regs instead of the simulated console's
// ARM9 registers: the companion's code runs on the host over an ARM7 register file this way.
class OnRegisters {
  public:
    explicit OnRegisters(RegisterFile& registers);
    ~OnRegisters();
    OnRegisters(const OnRegisters&) = delete;
    OnRegisters& operator=(const OnRegisters&) = delete;

  private:
    RegisterFile* previous_;
};

// Logs every access of regs while it lives; the log is emptied and logging stops when it goes.
class AccessRecording {
  public:
    explicit AccessRecording(RegisterFile& regs) : regs_(regs) {
        regs_.log().clear();
        regs_.setLogging(true);
    }
    ~AccessRecording() {
        regs_.setLogging(false);
        regs_.log().clear();
        regs_.log().shrink_to_fit();
    }
    AccessRecording(const AccessRecording&) = delete;
    AccessRecording& operator=(const AccessRecording&) = delete;

  private:
    RegisterFile& regs_;
};

} // namespace sim
