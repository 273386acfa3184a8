#pragma once
// A simulated console for the host: the register file, bank A, the two screens, and the demo's
// program run on a thread of its own that hands control back at every vertical-blank wait. Whoever
// drives it (a test, the viewer) advances it one displayed frame at a time.
#include "nds/registers.h"
#include "nds/video.h"
#include "sim/register_file.h"
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

extern "C" void systemStartUp();

namespace sim {

// Both screens, upper first, as 15-bit pixels (tools/machine/screens.h calls it Screens).
typedef std::array<u16, 2 * SCREEN_PIXELS> BothScreens;

// What bank A holds before anybody clears it, so that a missing clear shows.
u16 uninitialisedVramPixel(int index);

struct CallCounts {
    int waits = 0;
    int scans = 0;
    int keysDownQueries = 0;
    int keysHeldQueries = 0;
};

typedef int (*Program)();
// What a loader leaves in the registers before the start-up runs, from power-on's zeros.
typedef std::function<void(RegisterFile&)> Loader;

// The simulated console, and the scope of its binding: while one lives, every platform call of
// the demo (register access, memory, the BIOS wait, tracing) reaches it, and it alone; a second
// one while it lives is refused with a Fault.
class Console {
  public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    // The console the platform calls reach; throws Fault if none lives.
    static Console& bound();

    // Resets the console, lets loader leave what it leaves, runs the console's own start-up
    // (systemStartUp) over the simulated registers, then runs program until its first
    // vertical-blank wait. Throws Fault if the start-up or the program faults first.
    void boot(Program program, const Loader& loader = {});
    // The registers as the start-up left them for main.
    const RegisterFile& afterStartUp() const { return afterStartUp_; }
    // One displayed frame, with keys (KEYPAD_BITS) held through it: the vertical blank is raised
    // and the program's pass runs until it waits again. Throws Fault if the program faults.
    void runFrame(u16 keys);
    // Stops the program cleanly at its wait. Safe to call at any time.
    void shutdown();

    BothScreens screens() const;
    const u16* bankA() const { return bankA_.data(); }
    RegisterFile& registers() { return registers_; }
    // Main RAM's last kilobyte, where the firmware leaves its user settings (the touch screen's
    // calibration among them): the only main RAM simulated, all zero until a test writes it.
    std::array<u8, 0x400>& firmwareSettings() { return firmwareSettings_; }
    CallCounts& calls() { return calls_; }
    // True once the program has returned from main; the console then idles for ever.
    bool programReturned() const { return returned_; }

    // Back-end entry points, called by the platform layer.
    void waitForVBlank();
    void* memory(uint32 address, uint32 bytes);
    void trace(PlatformCall call);

  private:
    void runProgram(Program program);
    void runTimersAndDma();
    static constexpr int kChannels = 4; // DMA channels, and timers
    void checkFault() const;

    RegisterFile registers_, afterStartUp_;
    std::array<u16, VRAM_A_SIZE / 2> bankA_{};
    std::array<u8, 0x400> firmwareSettings_{};
    CallCounts calls_;

    enum class Turn { driver, program };
    std::mutex mutex_;
    std::condition_variable changed_;
    Turn turn_ = Turn::driver;
    bool programAlive_ = false;
    bool stopRequested_ = false;
    bool returned_ = false;
    std::string fault_;
    std::thread thread_;
};

} // namespace sim
