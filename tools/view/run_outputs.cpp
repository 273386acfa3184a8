/*
 * Opens the requested output files before a run and fills them after it. An output not asked for
 * stays an empty optional, which write skips.
 */
#include "run_outputs.h"
#include "common/standard_streams.h"
#include "screenshot.h"
#include <cstdio>
#include <vector>

namespace {

void openOutput(std::optional<OutputFile>& out, const std::string& path) {
    if (path.empty())
        return;
    try {
        out.emplace(path);
    } catch (const std::runtime_error& e) {
        // Rethrown as UsageError so that main exits with status 2, not 1.
        throw UsageError(e.what());
    }
}

} // namespace

RunOutputs::RunOutputs(const ViewOptions& options, const std::string& rom)
    : scale_(options.scale ? options.scale : kScreenshotScale) {
    try {
        // Comes before either file is opened, so a --dump that names the ROM is refused first.
        checkDistinctFiles({{"the ROM", rom}},
                           {{"--dump", options.dump}, {"--screenshot", options.screenshot}});
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }
    openOutput(dump_, options.dump);
    openOutput(shot_, options.screenshot);
}

void RunOutputs::write(const Screens& screens) {
    if (dump_) {
        std::vector<uint8_t> bytes(sizeof(Screens));
        writeDump(screens, bytes.data());
        dump_->write(bytes.data(), bytes.size());
        dump_->commit();
        // Emptied once committed, so a second call to write would not write it again.
        dump_.reset();
    }
    if (shot_) {
        writePng(*shot_, screens, scale_);
        shot_->commit();
        printLine(shot_->path());
        shot_.reset();
    }
}
