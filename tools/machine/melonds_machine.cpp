// The ROM in melonDS's WebAssembly core, run by run-melonds.mjs in a Node.js child: one line of
// keys and touches in, one frame of both screens out.
#include "common/interrupt.h"
#include "common/process.h"
#include "machine/machine.h"
#include "machine/rom_file.h"
#include <filesystem>
#include <stdexcept>

namespace {

class MelonDSMachine : public Machine {
  public:
    // The harness is given the ROM's bytes as they were checked, ahead of the first frame's line.
    explicit MelonDSMachine(const std::vector<uint8_t>& rom)
        : harness_({VEXLO_NODE, VEXLO_MELONDS_HARNESS, VEXLO_MELONDS_DIR, "-"}) {
        harness_.write(std::to_string(rom.size()) + "\n" + std::string(rom.begin(), rom.end()));
    }
    ~MelonDSMachine() override { harness_.finish(); }

    void runFrame(uint16_t keys, Touch touch, Touch next) override {
        std::array<uint8_t, sizeof(Screens)> bytes;
        if (!harness_.write(std::to_string(keys) + " " + point(touch) + " " + point(next) + "\n") ||
            !harness_.read(bytes.data(), bytes.size())) {
            throwIfInterrupted();
            const int status = harness_.finish();
            if (status < 0)
                throw std::runtime_error("the melonDS harness (" VEXLO_MELONDS_HARNESS
                                         ") was killed by signal " +
                                         std::to_string(-status));
            throw std::runtime_error("the melonDS harness stopped with status " +
                                     std::to_string(status) + " (its message is above)");
        }
        screens_ = readDump(bytes.data());
    }
    const Screens& screens() const override { return screens_; }

  private:
    // A touch as the harness's line has it: X:Y, or - for none.
    static std::string point(Touch t) {
        return t.down ? std::to_string(t.x) + ":" + std::to_string(t.y) : "-";
    }
    ChildProcess harness_;
    Screens screens_{};
};

} // namespace

std::unique_ptr<Machine> makeMelonDSMachine(const std::string& rom) {
    const std::vector<uint8_t> bytes = readRomFile(rom);
    if (!std::filesystem::exists(VEXLO_MELONDS_DIR "/ready"))
        throw std::runtime_error("the melonDS core is not installed in " VEXLO_MELONDS_DIR
                                 " (make build-run, or cmake --build --preset run, fetches it)");
    if (std::string(VEXLO_NODE).find('/') == std::string::npos)
        throw std::runtime_error("the melonDS machine needs Node.js, which this build did not "
                                 "find (Debian package nodejs)");
    return std::make_unique<MelonDSMachine>(bytes);
}
