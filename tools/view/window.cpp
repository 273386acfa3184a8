#include "headless.h"
#include <stdexcept>

int runWindow(const ViewOptions&, const char*) {
    throw std::runtime_error("no window yet: use --headless");
}
