#pragma once
// DeSmuME's host: Debian's DeSmuME libretro core loaded with dlopen and driven a frame at a
// time. It boots a ROM from a temporary copy (the core would write a save file beside the ROM),
// holds the keys given for each frame, and hands back both screens as the console's 15-bit
// pixels. The core reads the
// whole ROM into memory as it loads it, and the copy's folder is removed as soon as it has: a death
// that no handler sees, while the ROM runs, leaves nothing behind.
#include "common/temp_dir.h"
#include "machine/screens.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace desmume {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// VEXLO_DESMUME_CORE if set, else where Debian's libretro-desmume puts the core.
std::string defaultCorePath();

class Core {
  public:
    // Throws Error if the core cannot be loaded or refuses the ROM. One Core at a time.
    Core(const std::string& corePath, const std::string& romPath);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // One retro_run with keys (KEYPAD_BITS) held. Throws Error if the core returned no picture.
    void runFrame(uint16_t keys);
    const Screens& frame() const { return frame_; }
    uint64_t framesRun() const { return frames_; }

  private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::optional<TempDir> tempDir_;
    Screens frame_{};
    uint64_t frames_ = 0;
};

} // namespace desmume
