#include "machine_factory.h"
#include "sim_machine.h"
#include <stdexcept>

std::unique_ptr<Machine> makeMachine(const ViewOptions& options, const char*) {
    if (options.sim)
        return makeSimMachine();
    throw std::runtime_error("the emulator back end is not built in");
}
