/*
 * Plays a whole list of frames in one run of the melonDS harness. The keys travel on its command
 * line and the pictures come back through a file in a fresh temporary folder. The file is read and
 * the folder removed before any result is judged, so a failed run is cleaned up like a good one.
 */
#include "melonds_run.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace melonds {

std::vector<Frame> run(const std::string& rom, const std::vector<uint16_t>& keysPerFrame) {
    std::string keys;
    // The keys of all frames form one argument: 1, 0 and 8 become "1,0,8".
    for (uint16_t k : keysPerFrame)
        keys += (keys.empty() ? "" : ",") + std::to_string(k);
    std::string dir = (std::filesystem::temp_directory_path() / "vexlo-melonds-XXXXXX").string();
    // mkdtemp writes the name it chose over the X characters in dir itself.
    if (!mkdtemp(dir.data()))
        throw std::runtime_error("cannot make a temporary folder for melonDS");
    const std::string out = dir + "/frames";
    std::vector<std::string> argv = {
        VEXLO_NODE, VEXLO_MELONDS_HARNESS, VEXLO_MELONDS_DIR, rom, keys, out};
    // These pointers lead into argv's strings, so argv must stay unchanged until the spawn.
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    int status = 0;
    // No shell: the ROM path reaches the harness as it stands.
    const int rc = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc == 0)
        waitpid(pid, &status, 0);
    std::vector<Frame> frames;
    std::ifstream in(out, std::ios::binary);
    // A file that is missing reads as no bytes; the checks below then say why.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    if (rc != 0)
        throw std::runtime_error(std::string("cannot start node: ") + std::strerror(rc));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the melonDS harness failed (its message is above)");
    // A Frame is 256 * 384 * 2 = 196608 bytes, so two frames of keys call for exactly 393216.
    if (bytes.size() != keysPerFrame.size() * sizeof(Frame))
        throw std::runtime_error("the melonDS harness returned " + std::to_string(bytes.size()) +
                                 " bytes");
    frames.resize(keysPerFrame.size());
    for (size_t f = 0; f < frames.size(); ++f)
        std::memcpy(frames[f].data(), bytes.data() + f * sizeof(Frame), sizeof(Frame));
    return frames;
}

} // namespace melonds
