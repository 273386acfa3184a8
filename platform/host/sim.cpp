#include "nds/registers.h"
#include "sim/console.h"
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace sim {

namespace {

// An address as the hardware documentation writes it.
std::string hex32(u32 address) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(address));
    return text;
}

// Thrown through the program at its wait to stop it; nothing in the program catches it.
struct StopProgram {};

// One 5-bit channel under MASTER_BRIGHT's mode and factor.
u16 brighten(u16 c, u32 control) {
    const u32 mode = (control & MASTER_BRIGHT_MODE_MASK) >> MASTER_BRIGHT_MODE_SHIFT;
    const u32 factor = std::min<u32>(control & MASTER_BRIGHT_FACTOR_MASK, 16);
    if (mode == 1)
        return u16(c + (31 - c) * factor / 16);
    if (mode == 2)
        return u16(c - c * factor / 16);
    return c;
}

u16 brightenPixel(u16 p, u32 control) {
    return u16(brighten(p & 31, control) | brighten((p >> 5) & 31, control) << 5 |
               brighten((p >> 10) & 31, control) << 10);
}

std::atomic<Console*> gBound{nullptr};

} // namespace

u16 uninitialisedVramPixel(int index) {
    // Magenta and green checks of 8 pixels.
    const int x = index % SCREEN_WIDTH, y = index / SCREEN_WIDTH;
    return ((x / 8 + y / 8) % 2) ? 0x7C1F : 0x03E0;
}

Console::Console() {
    Console* none = nullptr;
    if (!gBound.compare_exchange_strong(none, this))
        throw Fault("a second simulated console while one is in use: the platform calls reach "
                    "one console at a time");
}

Console::~Console() {
    shutdown();
    gBound = nullptr;
}

Console& Console::bound() {
    Console* console = gBound.load();
    if (!console)
        throw Fault("a platform call with no simulated console in use");
    return *console;
}

void Console::checkFault() const {
    if (!fault_.empty())
        throw Fault(fault_);
}

void Console::boot(Program program, const Loader& loader) {
    shutdown();
    registers_.reset();
    for (int i = 0; i < int(bankA_.size()); ++i)
        bankA_[i] = uninitialisedVramPixel(i);
    calls_ = {};
    fault_.clear();
    returned_ = stopRequested_ = false;
    if (loader)
        loader(registers_);
    // The console's own start-up, over these registers, from what the loader left.
    systemStartUp();
    afterStartUp_ = registers_;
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

void Console::runTimersAndDma() {
    // A running timer with its interrupt armed overflows at least once a frame.
    for (int n = 0; n < kChannels; ++n) {
        const u32 control = registers_.peek(timerControl(n).address);
        if ((control & TIMER_ENABLE) && (control & TIMER_IRQ))
            registers_.raiseInterrupt(IRQ_TIMER0 << n);
    }
    // A running DMA moves its units once a frame, within bank A: what loaders leave running.
    for (int n = 0; n < kChannels; ++n) {
        const u32 control = registers_.peek(dmaControl(n).address);
        if (!(control & DMA_CONTROL_ENABLE))
            continue;
        const u32 unit = control & DMA_CONTROL_32_BIT ? 4 : 2;
        const u32 count = control & DMA_CONTROL_COUNT_MASK;
        const u32 from = registers_.peek(dmaSource(n).address);
        const u32 to = registers_.peek(dmaDestination(n).address);
        const bool fixed = (control & DMA_CONTROL_SOURCE_MASK) == DMA_CONTROL_SOURCE_FIXED;
        u8* destination = static_cast<u8*>(memory(to, count * unit));
        const u8* source = static_cast<const u8*>(memory(from, fixed ? unit : count * unit));
        for (u32 i = 0; i < count; ++i)
            std::copy_n(source + (fixed ? 0 : i * unit), unit, destination + i * unit);
        if (!(control & DMA_CONTROL_REPEAT))
            registers_.poke(dmaControl(n).address, control & ~u32(DMA_CONTROL_ENABLE));
    }
}

void Console::runFrame(u16 keys) {
    checkFault();
    registers_.setKeysHeld(keys);
    runTimersAndDma();
    if (registers_.peek(DISPSTAT.address) & DISPSTAT_VBLANK_IRQ)
        registers_.raiseInterrupt(IRQ_VBLANK);
    // An interrupt is taken as the BIOS takes it: through the handler at BIOS_IRQ_HANDLER, which
    // must be the console's own dispatcher (platform/common/irq.cpp), run here as it is.
    const u32 pending = registers_.peek(IE.address) & registers_.peek(IF.address);
    if ((registers_.peek(IME.address) & 1) && pending) {
        if (registers_.peek(BIOS_IRQ_HANDLER.address) != kHostDispatcherAddress)
            throw Fault("an interrupt is taken with no dispatcher at BIOS_IRQ_HANDLER (" +
                        std::to_string(registers_.peek(BIOS_IRQ_HANDLER.address)) + ")");
        // Its accesses are the interrupt's, not the program's: left out of the program's log.
        const bool logging = registers_.logging();
        registers_.setLogging(false);
        irqDispatch();
        registers_.setLogging(logging);
        // What it leaves unacknowledged, the processor takes again the moment it returns.
        if (const u32 left = registers_.peek(IE.address) & registers_.peek(IF.address))
            throw Fault("the interrupt dispatcher returned with IE & IF = " + hex32(left) +
                        " unacknowledged: the console would take the interrupt again at once, "
                        "for ever");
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
    constexpr u32 kSettingsBase = FIRMWARE_USER_SETTINGS_ADDR & ~u32(0x3FF);
    if (address >= kSettingsBase && end <= u64(kSettingsBase) + firmwareSettings_.size())
        return firmwareSettings_.data() + (address - kSettingsBase);
    if (address < VRAM_A_ADDR || end > u64(VRAM_A_ADDR) + VRAM_A_SIZE)
        throw Fault("no memory is simulated at " + hex32(address));
    // Bank A answers at its LCDC address only while enabled with MST 0.
    const u32 control = registers_.peek(VRAMCNT_A.address);
    if (control != VRAMCNT_ENABLE)
        throw Fault("VRAM bank A is not mapped at " + hex32(VRAM_A_ADDR) +
                    " (VRAMCNT_A = " + std::to_string(control) + ")");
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

BothScreens Console::screens() const {
    // Each engine's picture: mode 0 shows white; the main engine's mode 2 shows bank A while it
    // is mapped as LCDC, black otherwise; what the other modes would show is not simulated.
    // Master brightness applies to each engine's picture, white included.
    auto engine = [&](u32 dispcnt, bool main, u16* out) {
        const u32 mode = (dispcnt & DISPCNT_MODE_MASK) >> DISPCNT_MODE_SHIFT;
        const u32 bank = (dispcnt & DISPCNT_VRAM_BANK_MASK) >> DISPCNT_VRAM_BANK_SHIFT;
        if (!main && mode != 0)
            throw Fault("the sub engine's display mode " + std::to_string(mode) +
                        " is not simulated (DISPCNT_SUB = " + std::to_string(dispcnt) + ")");
        const bool bankAShown = main && mode == DISPCNT_MODE_FRAMEBUFFER && bank == 0 &&
                                registers_.peek(VRAMCNT_A.address) == VRAMCNT_ENABLE;
        const u32 brightness =
            registers_.peek(main ? MASTER_BRIGHT.address : MASTER_BRIGHT_SUB.address);
        const bool faded = (brightness & MASTER_BRIGHT_MODE_MASK) != 0;
        for (int i = 0; i < SCREEN_PIXELS; ++i) {
            const u16 p = mode == 0 ? kWhite : bankAShown ? u16(bankA_[i] & RGB15_MASK) : 0;
            out[i] = faded ? brightenPixel(p, brightness) : p;
        }
    };
    BothScreens s{};
    const u32 power = registers_.peek(POWCNT1.address);
    if (!(power & POWCNT1_LCD))
        return s;
    u16* upper = s.data();
    u16* lower = s.data() + SCREEN_PIXELS;
    const bool mainOnUpper = power & POWCNT1_SWAP;
    engine(registers_.peek(DISPCNT.address), true, mainOnUpper ? upper : lower);
    engine(registers_.peek(DISPCNT_SUB.address), false, mainOnUpper ? lower : upper);
    return s;
}

} // namespace sim
