#pragma once
// What a run writes after its last frame, headless or in the window: the raw dump of both screens
// (--dump) and the PNG (--screenshot). Both are opened before the run, so that a bad path, or a
// path that is the ROM or the other output, stops us before anything is done.
#include "common/output_file.h"
#include "machine/machine.h"
#include "options.h"
#include <optional>

class RunOutputs {
  public:
    // Throws UsageError naming the path and the reason.
    RunOutputs(const ViewOptions& options, const std::string& rom);
    // Writes and commits each output asked for, and prints the screenshot's path.
    void write(const Screens& screens);

  private:
    std::optional<OutputFile> dump_, shot_;
    int scale_;
};
