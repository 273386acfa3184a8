#pragma once
// Standard output as the tools use it: a line a saved file, or a ROM's description. A tool started
// with standard output (or input, or error) closed would otherwise give that descriptor to the
// next file it opens, and print into its own output; and a full or closed standard output must be
// a failure, never a quiet success.
#include <string>

// Call first in main: a closed descriptor 0, 1 or 2 is taken by /dev/null, and remembered.
void guardStandardStreams();

// Writes text to standard output, flushed, escaped for a terminal (a file's name may hold
// anything). Throws std::runtime_error if it did not get there: closed, full, or another error.
void printLine(const std::string& text);
void printText(const std::string& text); // as it stands, no newline added, for a tool's report
// Flushes what a tool wrote with printf; throws as printLine does if it did not get there.
void flushStandardOutput();
