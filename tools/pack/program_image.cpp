/*
 * Reads a program file into one contiguous block of bytes with its load and entry addresses.
 * readProgram fetches the file and parseProgram looks at its first bytes: an ELF file goes to
 * parseElf, anything else is taken whole as a raw binary. parseElf checks every program header and
 * the layout as a whole before it allocates the image and copies the segments in.
 */
#include "pack/program_image.h"
#include "common/hex.h"
#include "common/read_file.h"
#include <algorithm>
#include <cstring>
#include <elf.h>

namespace {

// Nothing of ours is larger; a bigger file is refused before it is read whole.
constexpr size_t kLargestFile = 64u << 20;

template <typename T>
T readAt(const std::vector<uint8_t>& file, size_t offset, const std::string& label) {
    // The offset is compared first so that the subtraction can't wrap. With 60 bytes and offset
    // 52, 8 are left, too few for a 32-byte program header.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        throw PackError(label + ": ELF file is truncated");
    T value;
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

ProgramImage parseElf(const std::vector<uint8_t>& file, const std::string& label) {
    const auto header = readAt<Elf32_Ehdr>(file, 0, label);
    if (header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        throw PackError(label + ": not a 32-bit little-endian ELF file");
    if (header.e_machine != EM_ARM || header.e_type != ET_EXEC)
        throw PackError(label + ": not an ARM executable");
    // The loop below steps through the table by sizeof(Elf32_Phdr), so another entry size would be
    // misread.
    if (header.e_phentsize != sizeof(Elf32_Phdr))
        throw PackError(label + ": unexpected ELF program header size");

    // 64 bits wide, because a segment may end exactly at 0x100000000, which 32 bits would wrap to
    // 0.
    uint64_t low = UINT64_MAX, high = 0;
    std::vector<Elf32_Phdr> loads;
    std::vector<ZeroedSpan> zeroed;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        const auto ph =
            readAt<Elf32_Phdr>(file, size_t(header.e_phoff) + i * sizeof(Elf32_Phdr), label);
        if (ph.p_type != PT_LOAD)
            continue;
        if (ph.p_filesz > ph.p_memsz)
            throw PackError(label + ": the ELF segment at " + hex(ph.p_vaddr) + " holds " +
                            std::to_string(ph.p_filesz) + " bytes of the file in " +
                            std::to_string(ph.p_memsz) + " bytes of memory (p_filesz > p_memsz)");
        const uint64_t runEnd = uint64_t(ph.p_vaddr) + ph.p_memsz;
        if (runEnd > (uint64_t(1) << 32) ||
            uint64_t(ph.p_paddr) + ph.p_filesz > (uint64_t(1) << 32))
            throw PackError(label + ": the ELF segment at " + hex(ph.p_vaddr) + " of " +
                            std::to_string(ph.p_memsz) +
                            " bytes runs past the end of the 32-bit address space");
        // Recorded before the skip below, so that a segment with no file bytes still claims its
        // memory. For p_vaddr 0x02000000, p_filesz 0x100 and p_memsz 0x180 the span is 0x02000100
        // to 0x02000180.
        if (ph.p_memsz > ph.p_filesz)
            zeroed.push_back({ph.p_vaddr + ph.p_filesz, runEnd});
        // Nothing to copy, so its load address must not stretch the image.
        if (ph.p_filesz == 0)
            continue;
        if (uint64_t(ph.p_offset) + ph.p_filesz > file.size())
            throw PackError(label + ": an ELF segment lies outside the file");
        low = std::min<uint64_t>(low, ph.p_paddr);
        high = std::max<uint64_t>(high, uint64_t(ph.p_paddr) + ph.p_filesz);
        loads.push_back(ph);
    }
    if (loads.empty())
        throw PackError(label + ": the ELF file has nothing to load");
    std::vector<Elf32_Phdr> byAddress = loads;
    std::sort(byAddress.begin(), byAddress.end(),
              [](const Elf32_Phdr& a, const Elf32_Phdr& b) { return a.p_paddr < b.p_paddr; });
    // In address order it is enough to compare neighbours: if any two segments overlap, some
    // adjacent pair does too. Segments that merely touch are accepted.
    for (size_t i = 1; i < byAddress.size(); ++i) {
        const Elf32_Phdr &a = byAddress[i - 1], &b = byAddress[i];
        if (b.p_paddr < uint64_t(a.p_paddr) + a.p_filesz)
            throw PackError(label + ": two ELF segments overlap: " + hex(a.p_paddr) + "-" +
                            hex(uint64_t(a.p_paddr) + a.p_filesz) + " and " + hex(b.p_paddr) + "-" +
                            hex(uint64_t(b.p_paddr) + b.p_filesz));
    }
    // Bounds the allocation below: two tiny segments far apart would otherwise ask for all the
    // space between them.
    if (high - low > kLargestFile)
        throw PackError(label + ": the ELF segments span more than 64 MB");
    // Starts as zeros, so gaps between segments stay zero. The load address is the lowest p_paddr.
    ProgramImage image{
        std::vector<uint8_t>(size_t(high - low), 0), uint32_t(low), header.e_entry, {}, zeroed};
    for (const Elf32_Phdr& ph : loads)
        std::memcpy(image.bytes.data() + (ph.p_paddr - low), file.data() + ph.p_offset,
                    ph.p_filesz);
    return image;
}

} // namespace

ProgramImage parseProgram(const std::vector<uint8_t>& file, const std::string& label,
                          uint32_t defaultLoad) {
    if (file.empty())
        throw PackError(label + " is empty");
    // The size is tested first, so that memcmp doesn't read past the end of a shorter file.
    if (file.size() >= 4 && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0)
        return parseElf(file, label);
    return {file, defaultLoad, defaultLoad};
}

ProgramImage readProgram(const std::string& path, const std::string& label, uint32_t defaultLoad) {
    std::vector<uint8_t> file;
    try {
        file = readRegularFile(path, label, kLargestFile);
    } catch (const FileError& e) {
        // Turned into PackError, so a file that can't be read is refused in the same way as one
        // that can't be parsed.
        throw PackError(e.what());
    }
    ProgramImage image = parseProgram(file, label + " " + path, defaultLoad);
    // Set only here, since parseProgram sees bytes and not a path.
    image.source = path;
    return image;
}
