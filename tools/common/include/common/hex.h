#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// hex(772) is "0x00000304": upper-case digits, at least digits of them.
inline std::string hex(uint64_t value, int digits = 8) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}
