// The ROM in Debian's DeSmuME libretro core, loaded into this process.
#include "desmume_core.h"
#include "machine/machine.h"
#include "rom_file.h"

namespace {

class DeSmuMEMachine : public Machine {
  public:
    explicit DeSmuMEMachine(const std::string& rom) : core_(desmume::defaultCorePath(), rom) {}
    void runFrame(uint16_t keys) override { core_.runFrame(keys); }
    const Screens& screens() const override { return core_.frame(); }

  private:
    desmume::Core core_;
};

} // namespace

std::unique_ptr<Machine> makeDeSmuMEMachine(const std::string& rom) {
    checkRomFile(rom);
    return std::make_unique<DeSmuMEMachine>(rom);
}
