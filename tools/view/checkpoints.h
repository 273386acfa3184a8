#pragma once
// The pictures a run must show (--expect FRAME:FILE.png): after each such frame, both screens
// compared, pixel for pixel, with a PNG a person keeps, at any whole scale of the console's
// 256x384. A difference is said (the frame, the screen, the first pixel that differs with both
// colours, how many do) and drawn beside the run: the expected picture, the actual one and the
// differences marked, magnified. With --write-expected the run writes those pictures instead,
// never over one that is there.
#include "machine/machine.h"
#include <cstdint>
#include <string>
#include <vector>

struct Checkpoint {
    uint64_t frame;
    std::string path;
};

// "FRAME:FILE.png". Throws UsageError naming the text.
Checkpoint parseCheckpoint(const std::string& text);

class Checkpoints {
  public:
    Checkpoints() = default;
    // Reads every expected picture now (or, writing them, checks that none is there), so that a
    // bad one stops the run before it starts. Throws UsageError naming the file and what is wrong.
    Checkpoints(std::vector<Checkpoint> checkpoints, bool writeExpected, std::string diffDir,
                int scale);
    bool empty() const { return checkpoints_.empty(); }
    // The last frame a checkpoint names.
    uint64_t lastFrame() const;
    // After frame: the screens checked (or written) against every checkpoint at it.
    void after(uint64_t frame, const Screens& screens);
    // 0 if every picture matched (or was written), else 1, having said so.
    int status() const { return differed_ ? 1 : 0; }

  private:
    struct Expected {
        Checkpoint at;
        Screens screens;
    };
    std::vector<Checkpoint> checkpoints_;
    std::vector<Expected> expected_;
    bool writeExpected_ = false;
    std::string diffDir_;
    int scale_ = 1;
    bool differed_ = false;
};
