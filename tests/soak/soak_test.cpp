// Soak runs: seeded random key activity (every key, presses of every length, L and R together) for
// many frames, on the simulated console and on the ROM in DeSmuME, checking every frame against
// what the key history implies. Lengths from VEXLO_SOAK_FRAMES and VEXLO_SOAK_ROM_FRAMES, the
// seed from VEXLO_SOAK_SEED.
#include "demo_entry.h"
#include "key_script.h"
#include "pictures.h"
#include "retro_machine.h"
#include "sim.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr uint16_t kL = KEY_L, kR = KEY_R;
constexpr int kPixels = 256 * 192;

uint64_t setting(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Each of the twelve keys is held and released for random spells, short and long alike.
class RandomKeys {
  public:
    explicit RandomKeys(uint64_t seed) : rng_(seed) {
        for (int k = 0; k < 12; ++k)
            left_[k] = spell();
    }
    uint16_t next() {
        for (int k = 0; k < 12; ++k) {
            if (--left_[k] > 0)
                continue;
            held_ ^= uint16_t(1 << k);
            left_[k] = spell();
        }
        // Now and then L and R go down in the same frame.
        if (rng_() % 97 == 0)
            held_ |= kL | kR;
        return held_;
    }

  private:
    int spell() {
        static const int kLongest[] = {1, 3, 10, 40, 200};
        return 1 + int(rng_() % kLongest[rng_() % 5]);
    }
    std::mt19937_64 rng_;
    int left_[12];
    uint16_t held_ = 0;
};

// What the demo must show, from the keys alone: a toggle whenever L or R is down and was not at
// the scan before.
struct Model {
    uint16_t previous = 0;
    int toggles = 0;
    bool step(uint16_t keys) {
        const uint16_t seen = keys & 0x03FF; // the ARM9 reads no more
        const bool toggle = (seen & ~previous & (kL | kR)) != 0;
        previous = seen;
        toggles += toggle;
        return toggle;
    }
};

TEST(Soak, SimulatedConsoleHoldsExactlyOnePictureEveryFrame) {
    const uint64_t frames = setting("VEXLO_SOAK_FRAMES", 5000),
                   seed = setting("VEXLO_SOAK_SEED", 1);
    const expected::Picture plain = expected::aliasedPicture(), aa = expected::antialiasedPicture();
    sim::Console& console = sim::Console::instance();
    console.boot(vexloMain);
    console.registers().setLogging(false);
    RandomKeys keys(seed);
    Model model;
    std::vector<uint16_t> before(kPixels);
    for (uint64_t f = 0; f < frames; ++f) {
        const uint16_t held = keys.next();
        std::copy(console.bankA(), console.bankA() + kPixels, before.begin());
        console.runFrame(held);
        const bool toggled = model.step(held);
        const expected::Picture& want = model.toggles % 2 ? aa : plain;
        ASSERT_TRUE(std::equal(want.begin(), want.end(), console.bankA()))
            << "frame " << f << " after " << model.toggles << " toggles, seed " << seed;
        if (!toggled) {
            ASSERT_TRUE(std::equal(before.begin(), before.end(), console.bankA()))
                << "frame " << f << " wrote the framebuffer without a toggle";
        }
    }
    console.shutdown();
    std::printf("soak: %llu frames on the simulated console, %d toggles, seed %llu\n",
                (unsigned long long)frames, model.toggles, (unsigned long long)seed);
}

TEST(Soak, RomInDeSmuMEShowsExactlyOnePictureEveryFrame) {
    const uint64_t frames = setting("VEXLO_SOAK_ROM_FRAMES", 600),
                   seed = setting("VEXLO_SOAK_SEED", 1);
    const expected::Picture plain = expected::aliasedPicture(), aa = expected::antialiasedPicture();
    std::unique_ptr<Machine> rom = makeRetroMachine(VEXLO_ROM_PATH);
    RandomKeys keys(seed);
    Model model;
    // The core shows a frame's result in the output of the next one.
    for (uint64_t f = 0; f <= frames; ++f) {
        const int toggles = model.toggles;
        const uint16_t held = f < frames ? keys.next() : 0;
        rom->runFrame(held);
        model.step(held);
        if (f == 0)
            continue;
        const uint16_t* lower = rom->screens().data() + kPixels;
        const expected::Picture& want = toggles % 2 ? aa : plain;
        ASSERT_TRUE(std::equal(want.begin(), want.end(), lower))
            << "frame " << f - 1 << " after " << toggles << " toggles, seed " << seed;
    }
    std::printf("soak: %llu frames of the ROM in DeSmuME, %d toggles, seed %llu\n",
                (unsigned long long)frames, model.toggles, (unsigned long long)seed);
}

} // namespace
