/*
 * Runs a ROM file in the emulator core. checkRom goes first, so a missing or damaged file is
 * reported by path and reason before the core is constructed.
 */
#include "retro_machine.h"
#include "retro_core.h"
#include "rom.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

class RetroMachine : public Machine {
  public:
    explicit RetroMachine(const std::string& rom) : core_(retro::defaultCorePath(), rom) {}
    void runFrame(uint16_t keys) override {
        core_.runFrame(keys);
        // Copies as many bytes as Screens holds, which relies on the static_assert in
        // makeRetroMachine that retro::Frame has the same size.
        std::memcpy(screens_.data(), core_.frame().data(), sizeof screens_);
    }
    const Screens& screens() const override { return screens_; }

  private:
    retro::Core core_;
    Screens screens_{};
};

void checkRom(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot read ROM " + path + ": " + std::strerror(errno) +
                                 " (build it with 'make build', or pass --sim)");
    // Tested before opening, since opening a named pipe would block until something wrote to it.
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("cannot read ROM " + path + ": not a regular file");
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (!in.eof() && !in)
        throw std::runtime_error("cannot read ROM " + path);
    try {
        rom::validate(bytes);
    } catch (const PackError& e) {
        // Adds the path, which validate cannot know because it sees only bytes.
        throw std::runtime_error(path + ": " + e.what());
    }
}

} // namespace

std::unique_ptr<Machine> makeRetroMachine(const std::string& romPath) {
    checkRom(romPath);
    static_assert(sizeof(Screens) == sizeof(retro::Frame));
    return std::make_unique<RetroMachine>(romPath);
}
