// The demo's main on the simulated console, in this process.
#include "machine/machine.h"
#include "sim/console.h"
#include "sim/demo_entry.h"

namespace {

class SimMachine : public Machine {
  public:
    SimMachine() { console_.boot(vexloMain); }

    // Its kind says it takes no touch: the demo reads none, and the simulated console has no
    // ARM7 to read one.
    void runFrame(uint16_t keys, Touch, Touch) override {
        console_.runFrame(keys);
        stale_ = true;
    }
    // Composed only when asked for: a headless run looks at the last frame alone.
    const Screens& screens() const override {
        if (stale_) {
            screens_ = console_.screens();
            stale_ = false;
        }
        return screens_;
    }

  private:
    // One simulated console in a process at a time: a second SimMachine is refused.
    sim::Console console_;
    mutable Screens screens_{};
    mutable bool stale_ = true;
};

} // namespace

std::unique_ptr<Machine> makeSimMachine(const std::string&) {
    return std::make_unique<SimMachine>();
}
