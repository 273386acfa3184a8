#include "sim.h"
#include "../common/key_state.h"
#include "nds/registers.h"

namespace sim {

namespace {

// Thrown through the program at its wait to stop it; nothing in the program catches it.
struct StopProgram {};

void startUp() {
    // The state the console's own start-up leaves for main, written through the same names.
    writeReg(POWCNT1, 0x8203);
    writeReg(DISPCNT, 0);
    writeReg(DISPCNT_SUB, 0);
    writeReg(VRAMCNT_A, 0);
    writeReg(DISPSTAT, DISPSTAT_VBLANK_IRQ);
    writeReg(IF, ~0u);
    writeReg(IE, IRQ_VBLANK);
    writeReg(IME, 1);
    resetKeyState();
}

} // namespace

u16 uninitialisedVramPixel(int index) {
    // Magenta and green checks of 8 pixels.
    const int x = index % kScreenWidth, y = index / kScreenWidth;
    return ((x / 8 + y / 8) % 2) ? 0x7C1F : 0x03E0;
}

Console& Console::instance() {
    static Console console;
    return console;
}

Console::~Console() {
    shutdown();
}

void Console::checkFault() const {
    if (!fault_.empty())
        throw Fault(fault_);
}

void Console::boot(Program program) {
    shutdown();
    registers_.reset();
    for (int i = 0; i < int(bankA_.size()); ++i)
        bankA_[i] = uninitialisedVramPixel(i);
    calls_ = {};
    fault_.clear();
    returned_ = stopRequested_ = false;
    startUp();
    registers_.log().clear();

    std::unique_lock lock(mutex_);
    programAlive_ = true;
    turn_ = Turn::program;
    thread_ = std::thread([this, program] { runProgram(program); });
    changed_.wait(lock, [this] { return turn_ == Turn::driver; });
    checkFault();
}

void Console::runProgram(Program program) {
    std::string fault;
    bool returned = false;
    try {
        program();
        returned = true;
    } catch (const StopProgram&) {
    } catch (const Fault& f) {
        fault = f.what();
    }
    std::lock_guard lock(mutex_);
    returned_ = returned;
    fault_ = fault;
    programAlive_ = false;
    turn_ = Turn::driver;
    changed_.notify_all();
}

void Console::shutdown() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        if (programAlive_) {
            stopRequested_ = true;
            turn_ = Turn::program;
            changed_.notify_all();
        }
    }
    thread_.join();
}

void Console::runFrame(u16 keys) {
    checkFault();
    registers_.setKeysHeld(keys);
    if (registers_.peek(DISPSTAT.address) & DISPSTAT_VBLANK_IRQ)
        registers_.raiseInterrupt(IRQ_VBLANK);
    // The dispatcher: acknowledge what is enabled and pending, record it for the BIOS wait.
    const u32 pending = registers_.peek(IE.address) & registers_.peek(IF.address);
    if ((registers_.peek(IME.address) & 1) && pending) {
        registers_.poke(IF.address, registers_.peek(IF.address) & ~pending);
        registers_.poke(BIOS_IRQ_FLAGS.address, registers_.peek(BIOS_IRQ_FLAGS.address) | pending);
    }
    // After main returns the exit routine idles: frames pass and nothing changes.
    std::unique_lock lock(mutex_);
    if (!programAlive_)
        return;
    registers_.setInVBlank(true);
    turn_ = Turn::program;
    changed_.notify_all();
    changed_.wait(lock, [this] { return turn_ == Turn::driver; });
    registers_.setInVBlank(false);
    checkFault();
}

void Console::waitForVBlank() {
    ++calls_.waits;
    const bool enabled = (registers_.peek(DISPSTAT.address) & DISPSTAT_VBLANK_IRQ) &&
                         (registers_.peek(IE.address) & IRQ_VBLANK) &&
                         (registers_.peek(IME.address) & 1);
    if (!enabled)
        throw Fault("swiWaitForVBlank would wait for ever: the vertical-blank interrupt is not "
                    "enabled in DISPSTAT, IE and IME");
    // VBlankIntrWait discards a vertical blank recorded before the call.
    registers_.poke(BIOS_IRQ_FLAGS.address, registers_.peek(BIOS_IRQ_FLAGS.address) & ~IRQ_VBLANK);
    std::unique_lock lock(mutex_);
    for (;;) {
        turn_ = Turn::driver;
        changed_.notify_all();
        changed_.wait(lock, [this] { return turn_ == Turn::program; });
        if (stopRequested_)
            throw StopProgram{};
        const u32 flags = registers_.peek(BIOS_IRQ_FLAGS.address);
        if (flags & IRQ_VBLANK) {
            registers_.poke(BIOS_IRQ_FLAGS.address, flags & ~IRQ_VBLANK);
            return;
        }
    }
}

void* Console::memory(uint32 address, uint32 bytes) {
    const u64 end = u64(address) + bytes;
    if (address < VRAM_A_ADDR || end > u64(VRAM_A_ADDR) + VRAM_A_SIZE)
        throw Fault("no memory is simulated at " + std::to_string(address));
    // Bank A answers at its LCDC address only while enabled with MST 0.
    const u32 control = registers_.peek(VRAMCNT_A.address);
    if (control != VRAMCNT_ENABLE)
        throw Fault("VRAM bank A is not mapped at 0x06800000 (VRAMCNT_A = " +
                    std::to_string(control) + ")");
    return reinterpret_cast<u8*>(bankA_.data()) + (address - VRAM_A_ADDR);
}

void Console::trace(PlatformCall call) {
    switch (call) {
    case PlatformCall::scanKeys:
        ++calls_.scans;
        break;
    case PlatformCall::keysDown:
        ++calls_.keysDownQueries;
        break;
    case PlatformCall::keysHeld:
        ++calls_.keysHeldQueries;
        break;
    }
}

Screens Console::screens() const {
    // Each engine's picture: mode 0 shows white; the main engine's mode 2 shows bank A while it
    // is mapped as LCDC, black otherwise; what the other modes would show is not simulated.
    auto engine = [&](u32 dispcnt, bool main, u16* out) {
        const u32 mode = (dispcnt & DISPCNT_MODE_MASK) >> DISPCNT_MODE_SHIFT;
        const u32 bank = (dispcnt & DISPCNT_VRAM_BANK_MASK) >> DISPCNT_VRAM_BANK_SHIFT;
        const bool bankAShown = main && mode == DISPCNT_MODE_FRAMEBUFFER && bank == 0 &&
                                registers_.peek(VRAMCNT_A.address) == VRAMCNT_ENABLE;
        for (int i = 0; i < kScreenPixels; ++i)
            out[i] = mode == 0 ? kWhite : bankAShown ? u16(bankA_[i] & 0x7FFF) : 0;
    };
    Screens s{};
    const u32 power = registers_.peek(POWCNT1.address);
    if (!(power & POWCNT1_LCD))
        return s;
    u16* upper = s.data();
    u16* lower = s.data() + kScreenPixels;
    const bool mainOnUpper = power & POWCNT1_SWAP;
    engine(registers_.peek(DISPCNT.address), true, mainOnUpper ? upper : lower);
    engine(registers_.peek(DISPCNT_SUB.address), false, mainOnUpper ? lower : upper);
    return s;
}

} // namespace sim
