#pragma once
// Text from outside (a ROM's titles, a user's arguments inside an error message) made safe to
// print: a terminal must never receive an escape sequence or a control character from it, nor
// bytes that are not UTF-8, nor ten kilobytes of one argument.
#include <cstddef>
#include <string>
#include <string_view>

// Valid UTF-8 printable text as it is; C0 controls, DEL and bytes that are not UTF-8 as \xNN, the
// C1 controls as \u0080-\u009F. Past limit bytes of input the rest is left out and counted.
std::string escapeForTerminal(std::string_view text, size_t limit = std::string_view::npos);

// Longest message printed whole: an argument of kilobytes is cut.
inline constexpr size_t kMessageLimit = 300;

// "TOOL: MESSAGE" on standard error, one line, the message escaped and cut at kMessageLimit.
void printMessage(const char* tool, const std::string& message);
