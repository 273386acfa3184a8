#include "divider.h"
#include <limits>

namespace sim {

DivisionResult divide(u16 mode, s64 numerator, s64 denominator) {
    const s64 num = mode == 0 ? s64(s32(numerator)) : numerator;
    const s64 den = mode >= 2 ? denominator : s64(s32(denominator));
    // No fault on the console: a zero denominator gives -1 for a numerator >= 0 and +1 otherwise,
    // with the numerator as the remainder.
    if (den == 0)
        return {num < 0 ? 1 : -1, num};
    // The one quotient that does not fit; the low word of the 32/32 case (2^31) is INT_MIN anyway.
    if (num == std::numeric_limits<s64>::min() && den == -1)
        return {num, 0};
    return {num / den, num % den};
}

} // namespace sim
