#pragma once
// A processor's program as the ROM carries it: the bytes to load, where, and where to start.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Memory a program claims at run time beyond its loaded bytes: an ELF segment's zeroed part
// (p_memsz past p_filesz, .bss), at the address it runs at. end is exclusive.
struct ZeroedSpan {
    uint32_t start;
    uint64_t end;
};

struct ProgramImage {
    std::vector<uint8_t> bytes;
    uint32_t load;
    uint32_t entry;
    std::string source = {};             // the file it came from, for messages; empty if none
    std::vector<ZeroedSpan> zeroed = {}; // none for a raw binary
};

// A refusal the packer reports as it stands, with no output written.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An ELF executable for ARM is laid out from its loadable segments' load addresses (so data meant
// for the TCMs travels at its load address in main RAM), starting at its entry point. Any other
// file is a raw binary loaded at defaultLoad and entered there. label names it in messages.
// Segments that overlap are refused: the later one would overwrite the earlier one's bytes; so
// are segments whose file data is larger than their memory (p_filesz > p_memsz) or that run past
// the 32-bit address space.
ProgramImage readProgram(const std::string& path, const std::string& label, uint32_t defaultLoad);
ProgramImage parseProgram(const std::vector<uint8_t>& file, const std::string& label,
                          uint32_t defaultLoad);
