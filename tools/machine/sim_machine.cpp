// The demo's main on the simulated console, in this process.
#include "demo_entry.h"
#include "machine.h"
#include "sim.h"

namespace {

class SimMachine : public Machine {
  public:
    SimMachine() {
        sim::Console::instance().boot(vexloMain);
        screens_ = sim::Console::instance().screens();
    }
    ~SimMachine() override { sim::Console::instance().shutdown(); }

    void runFrame(uint16_t keys) override {
        sim::Console::instance().runFrame(keys);
        screens_ = sim::Console::instance().screens();
    }
    const Screens& screens() const override { return screens_; }

  private:
    Screens screens_{};
};

} // namespace

std::unique_ptr<Machine> makeSimMachine(const std::string&) {
    return std::make_unique<SimMachine>();
}
