#pragma once
// Copies of C++ facts for the other languages, committed in the source tree so that modules and
// scripts import them by a path that exists there, and checked by every build against what the
// generator would write now.
//   TOOL --write DIR   write each copy, saying which changed
//   TOOL --check DIR   exit 1 naming each copy that differs, and what to run
#include <span>
#include <string>

struct GeneratedCopy {
    const char* file;
    std::string (*text)();
};

// The first lines of every copy, after the language's comment mark: who made it, from what.
std::string generatedBy(const char* mark, const char* tool, const char* source, const char* from);

// The whole program: parses argv, writes or checks copies in DIR. from says what they are copies
// of, in the check's message ("the console's headers").
int generatedCopiesMain(const char* tool, const char* from, std::span<const GeneratedCopy> copies,
                        int argc, char** argv);
