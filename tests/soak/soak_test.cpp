// Soak runs: seeded random key activity (every key, presses of every length, L and R together) for
// many frames, on every machine, checking every frame against what the key history implies. Lengths
// from VEXLO_SOAK_FRAMES and VEXLO_SOAK_ROM_FRAMES, the seed from VEXLO_SOAK_SEED.
#include "machine/machine.h"
#include "nds/keys.h"
#include "support/pictures.h"
#include "support/test_names.h"
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr uint16_t kL = KEY_L, kR = KEY_R;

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
        const uint16_t seen = keys & KEYINPUT_KEYS_MASK; // the ARM9 reads no more
        const bool toggle = (seen & ~previous & (kL | kR)) != 0;
        previous = seen;
        toggles += toggle;
        return toggle;
    }
};

class Soak : public ::testing::TestWithParam<MachineKind> {};

TEST_P(Soak, ShowsExactlyThePictureTheKeysImplyInEveryFrame) {
    const MachineKind& kind = GetParam();
    // A frame of an emulator costs a hundred of the simulation's.
    const uint64_t frames =
        kind.bootsRom ? setting("VEXLO_SOAK_ROM_FRAMES", 600) : setting("VEXLO_SOAK_FRAMES", 5000);
    const uint64_t seed = setting("VEXLO_SOAK_SEED", 1);
    const expected::Screen& plain = expected::screenOf(expected::Picture::aliased);
    const expected::Screen& aa = expected::screenOf(expected::Picture::antialiased);
    std::unique_ptr<Machine> machine = kind.make(kind.bootsRom ? VEXLO_ROM_PATH : "");
    RandomKeys keys(seed);
    Model model;
    // Toggles after each frame, and whether it toggled; a frame's result shows lag frames later.
    std::vector<int> toggles;
    std::vector<bool> toggled;
    std::vector<uint16_t> before(SCREEN_PIXELS);
    // A long soak says how far it is, so that it is never silent for long.
    auto said = std::chrono::steady_clock::now();
    for (uint64_t f = 0; f < frames + uint64_t(kind.lag); ++f) {
        if (std::chrono::steady_clock::now() - said >= std::chrono::seconds(5)) {
            said = std::chrono::steady_clock::now();
            std::printf("soak: %s: %llu of %llu frames\n", kind.name, (unsigned long long)f,
                        (unsigned long long)frames);
            std::fflush(stdout);
        }
        const uint16_t held = f < frames ? keys.next() : 0;
        std::copy(lowerScreen(machine->screens()), lowerScreen(machine->screens()) + SCREEN_PIXELS,
                  before.begin());
        machine->runFrame(held);
        toggled.push_back(model.step(held));
        toggles.push_back(model.toggles);
        if (f < uint64_t(kind.lag))
            continue;
        const uint64_t shown = f - uint64_t(kind.lag);
        const uint16_t* lower = lowerScreen(machine->screens());
        const expected::Screen& want = toggles[shown] % 2 ? aa : plain;
        ASSERT_TRUE(std::equal(want.begin(), want.end(), lower))
            << kind.name << ": frame " << shown << " after " << toggles[shown] << " toggles, seed "
            << seed;
        if (!toggled[shown] && shown > 0) {
            ASSERT_TRUE(std::equal(before.begin(), before.end(), lower))
                << kind.name << ": frame " << shown << " changed the picture without a toggle";
        }
    }
    std::printf("soak: %llu frames on %s, %d toggles, seed %llu\n", (unsigned long long)frames,
                kind.name, model.toggles, (unsigned long long)seed);
}

INSTANTIATE_TEST_SUITE_P(Machines, Soak, ::testing::ValuesIn(machineKinds()),
                         [](const auto& info) { return expected::identifier(info.param.name); });

} // namespace
