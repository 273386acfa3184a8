// For test programs that draw with the rasterisers over the host back end, which divide through
// the simulated console's divider: one console in use for the whole program.
#include "sim/console.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class ConsoleInUse : public ::testing::Environment {
  public:
    void SetUp() override { console_ = std::make_unique<sim::Console>(); }
    void TearDown() override { console_.reset(); }

  private:
    std::unique_ptr<sim::Console> console_;
};

[[maybe_unused]] ::testing::Environment* const kConsole =
    ::testing::AddGlobalTestEnvironment(new ConsoleInUse);

} // namespace
