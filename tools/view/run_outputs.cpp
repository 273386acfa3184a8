#include "run_outputs.h"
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
        throw UsageError(e.what());
    }
}

} // namespace

RunOutputs::RunOutputs(const ViewOptions& options, const std::string& rom)
    : scale_(options.scale ? options.scale : kScreenshotScale) {
    try {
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
        // Little-endian 15-bit pixels, upper screen first.
        std::vector<unsigned char> bytes(sizeof(Screens));
        for (size_t i = 0; i < screens.size(); ++i) {
            bytes[2 * i] = uint8_t(screens[i]);
            bytes[2 * i + 1] = uint8_t(screens[i] >> 8);
        }
        dump_->write(bytes.data(), bytes.size());
        dump_->commit();
        dump_.reset();
    }
    if (shot_) {
        writePng(*shot_, screens, scale_);
        shot_->commit();
        std::printf("%s\n", shot_->path().c_str());
        shot_.reset();
    }
}
