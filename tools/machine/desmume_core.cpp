/*
 * Runs a libretro core inside this process and turns its callbacks into one call per frame. The
 * constructor resolves the entry points, copies the ROM, registers the callbacks and loads the
 * game. Each runFrame stores the keys in the session and calls retro_run, during which the core
 * asks inputState for buttons and hands its picture to videoRefresh, which converts it into the
 * Core's own frame. The callbacks find that state through the global session pointer, so it has to
 * be set before they are registered and stay set until the core is shut down.
 */
#include "desmume_core.h"
#include "common/output_file.h"
#include "common/read_file.h"
#include "common/shared_library.h"
#include "machine/libretro_buttons.h"
#include "nds/keys.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <libretro-common/libretro.h>
#include <map>
#include <unistd.h>

namespace desmume {

namespace {

// Sanitize builds keep the core mapped after it is closed, so that the leak report at exit names
// it and tools/machine/third_party.supp can leave its leaks out.
#ifdef VEXLO_KEEP_CORE_MAPPED
constexpr int kKeepCoreMapped = RTLD_NODELETE;
#else
constexpr int kKeepCoreMapped = 0;
#endif

// libretro's callbacks carry no context: the one live core's state is here.
struct Session {
    uint16_t keys = 0;
    // DeSmuME's "Lid Close/Open" button flips the lid at each press: pressed for one frame
    // whenever KEY_LID changes, so that the lid is closed while KEY_LID is held.
    bool lidHeld = false;
    // True for the run in which the lid changes; runFrame works it out from lidHeld before each
    // retro_run.
    bool lidPress = false;
    // Points at the Core's frame_, so a converted picture lands directly in what Core::frame()
    // returns.
    Screens* frame = nullptr;
    // Cleared before each run and set once videoRefresh has converted a picture of the expected
    // size.
    bool gotFrame = false;
    std::string systemDir;
    // libretro's default, which holds for a core that sets no format of its own.
    retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
};
// Null while no core is live; the constructor refuses to start when it is not.
Session* session = nullptr;

// Core options: the interpreter for determinism, the two screens stacked with no gap, and no
// pointer, whose cursor the core would otherwise draw onto the lower screen.
const std::map<std::string, std::string> kOptions = {
    {"desmume_cpu_mode", "interpreter"},
    {"desmume_screens_layout", "top/bottom"},
    {"desmume_screens_gap", "0"},
    {"desmume_pointer_mouse", "disable"},
    {"desmume_pointer_type", "touch"},
    {"desmume_internal_resolution",
     std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT)}, // the console's own
    {"desmume_frameskip", "0"},
    {"desmume_num_cores", "1"},
    {"desmume_load_to_memory", "enable"},
    {"desmume_advanced_timing", "enable"},
    {"desmume_firmware_language", "English"},
    {"desmume_mic_mode", "internal"},
};

// The map's buttons are libretro's joypad ids.
static_assert(RETRO_DEVICE_ID_JOYPAD_A == 8 && RETRO_DEVICE_ID_JOYPAD_L2 == 12);

void logQuietly(enum retro_log_level level, const char* fmt, ...) {
    // Warnings and lower levels are dropped even with VEXLO_RETRO_LOG set. For errors the variable
    // just has to exist, even if empty.
    if (level < RETRO_LOG_ERROR || !std::getenv("VEXLO_RETRO_LOG"))
        return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}

bool environment(unsigned cmd, void* data) {
    switch (cmd) {
    // The two 16-bit formats are accepted, since videoRefresh reads each pixel as a uint16_t.
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        session->format = *static_cast<const retro_pixel_format*>(data);
        return session->format == RETRO_PIXEL_FORMAT_RGB565 ||
               session->format == RETRO_PIXEL_FORMAT_0RGB1555;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* var = static_cast<retro_variable*>(data);
        // A null key is looked up as an empty string, because a std::string cannot be built from
        // null.
        const auto it = kOptions.find(var->key ? var->key : "");
        // The core gets a pointer into kOptions, which holds good because the map is const and
        // static.
        var->value = it == kOptions.end() ? nullptr : it->second.c_str();
        return it != kOptions.end();
    }
    // The string belongs to the session, so the pointer stays valid after the folder it names has
    // been removed.
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = session->systemDir.c_str();
        return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = logQuietly;
        return true;
    // Allows the core to pass a null picture for a repeated frame, which videoRefresh takes as no
    // change.
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    // The options are fixed, so the core has no reason to read them again.
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = false;
        return true;
    default:
        return false;
    }
}

void videoRefresh(const void* data, unsigned width, unsigned height, size_t pitch) {
    if (!data)
        return; // a repeated frame: the last picture stands
    // Screens has room for exactly two stacked screens; a picture of another size is dropped and
    // gotFrame stays false.
    if (width != unsigned(SCREEN_WIDTH) || height != 2u * SCREEN_HEIGHT)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (unsigned y = 0; y < height; ++y) {
        // pitch counts bytes and may be larger than the visible row, so rows are found by byte
        // offset and not by width.
        const auto* row = reinterpret_cast<const uint16_t*>(bytes + y * pitch);
        for (unsigned x = 0; x < width; ++x) {
            const uint16_t p = row[x];
            uint16_t r, g, b;
            if (session->format == RETRO_PIXEL_FORMAT_RGB565) {
                // libretro has red in the top bits, the console in the low ones: pure red 0xF800
                // gives r = 31 and is stored as 0x001F.
                r = p >> 11, g = (p >> 6) & 31, b = p & 31; // green's sixth bit is the low one
            } else {
                r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            }
            (*session->frame)[y * SCREEN_WIDTH + x] = uint16_t(r | g << 5 | b << 10);
        }
    }
    session->gotFrame = true;
}

// Nothing to gather here: runFrame has put the keys in the session before the core polls.
void inputPoll() {}

int16_t inputState(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0 || device != RETRO_DEVICE_JOYPAD)
        return 0;
    for (const JoypadButton& b : kJoypadButtons)
        if (b.button == id)
            return (session->keys & b.key) != 0;
    // The lid button follows the change of KEY_LID, not its state, so it stays out of the table
    // and is answered from lidPress.
    return id == kDesmumeLidButton ? session->lidPress : 0;
}

void audioSample(int16_t, int16_t) {}
// Sound is thrown away, but every frame is reported as taken so that the core sees no backlog.
size_t audioBatch(const int16_t*, size_t frames) {
    return frames;
}

// The core prints its banner and chatter on stdout, which is ours; it goes to /dev/null while the
// core runs unless VEXLO_RETRO_LOG is set.
class QuietStdout {
  public:
    QuietStdout() {
        if (std::getenv("VEXLO_RETRO_LOG"))
            return;
        // Text this program has buffered must go out before descriptor 1 is redirected, or it
        // would be lost in /dev/null.
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        // If either descriptor could not be had, stdout stays as it is.
        if (saved_ >= 0 && null >= 0)
            dup2(null, 1);
        if (null >= 0)
            close(null);
    }
    ~QuietStdout() {
        // saved_ is still -1 when logging is on or dup failed, and then there is nothing to put
        // back.
        if (saved_ < 0)
            return;
        // Flushed while descriptor 1 still leads to /dev/null, so that text left in the buffer
        // does not appear after the switch back.
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

} // namespace

// The session sits in this heap object so that its address stays fixed while the global pointer
// refers to it. The three entry points are those needed after construction.
struct Core::Library {
    SharedLibrary handle;
    Session session;
    void (*deinit)() = nullptr;
    void (*run)() = nullptr;
    void (*unloadGame)() = nullptr;
};

// An empty VEXLO_DESMUME_CORE counts as unset.
std::string defaultCorePath() {
    const char* env = std::getenv("VEXLO_DESMUME_CORE");
    return env && *env ? env : "/usr/lib/x86_64-linux-gnu/libretro/desmume_libretro.so";
}

Core::Core(const std::string& corePath, const std::string& romPath)
    : library_(std::make_unique<Library>()) {
    // Thrown without fail, which would clear the pointer that the running core's callbacks depend
    // on.
    if (session)
        throw Error("only one emulator core can run at a time");
    // The members let go of the library and the folder; only the callbacks' session is ours.
    auto fail = [&](const std::string& message) {
        session = nullptr;
        return Error(message);
    };
    if (!std::filesystem::exists(corePath))
        throw fail(
            "emulator core " + corePath +
            " is missing (Debian package libretro-desmume: apt-get install libretro-desmume)");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(romPath, ec))
        throw fail("cannot read ROM " + romPath + (ec ? ": " + ec.message() : ": not a file"));
    try {
        library_->handle = openSharedLibrary(corePath, kKeepCoreMapped);
    } catch (const std::runtime_error& e) {
        throw fail(std::string("emulator core: ") + e.what());
    }

    // All entry points are looked up before the first one is called, so a library that lacks one
    // is refused before retro_init.
    auto symbol = [&](const char* name) {
        void* p = librarySymbol<void*>(library_->handle, name);
        if (!p)
            throw fail("emulator core " + corePath + " has no " + name);
        return p;
    };
    auto init = reinterpret_cast<void (*)()>(symbol("retro_init"));
    auto apiVersion = reinterpret_cast<unsigned (*)()>(symbol("retro_api_version"));
    auto setEnvironment =
        reinterpret_cast<void (*)(retro_environment_t)>(symbol("retro_set_environment"));
    auto setVideo =
        reinterpret_cast<void (*)(retro_video_refresh_t)>(symbol("retro_set_video_refresh"));
    auto setPoll = reinterpret_cast<void (*)(retro_input_poll_t)>(symbol("retro_set_input_poll"));
    auto setState =
        reinterpret_cast<void (*)(retro_input_state_t)>(symbol("retro_set_input_state"));
    auto setAudio =
        reinterpret_cast<void (*)(retro_audio_sample_t)>(symbol("retro_set_audio_sample"));
    auto setAudioBatch = reinterpret_cast<void (*)(retro_audio_sample_batch_t)>(
        symbol("retro_set_audio_sample_batch"));
    auto loadGame = reinterpret_cast<bool (*)(const retro_game_info*)>(symbol("retro_load_game"));
    library_->deinit = reinterpret_cast<void (*)()>(symbol("retro_deinit"));
    library_->run = reinterpret_cast<void (*)()>(symbol("retro_run"));
    library_->unloadGame = reinterpret_cast<void (*)()>(symbol("retro_unload_game"));
    // libretro lets this be asked before retro_init, so a mismatch leaves nothing to shut down.
    if (apiVersion() != RETRO_API_VERSION)
        throw fail("emulator core " + corePath + " speaks another libretro API version");

    tempDir_.emplace("vexlo-core");
    const std::string romCopy = tempDir_->file("rom.nds");
    try {
        const std::vector<uint8_t> rom = readRegularFile(romPath, "the ROM");
        OutputFile copy(romCopy);
        copy.write(rom.data(), rom.size());
        copy.commit();
    } catch (const std::runtime_error& e) {
        throw fail("cannot copy the ROM into the temporary folder " + tempDir_->path() +
                   " (TMPDIR sets where it is made): " + e.what());
    }

    // As a local it gives stdout back on every way out of the constructor, a throw included.
    QuietStdout quiet;
    // Set before setEnvironment because a core may call the environment callback from within it,
    // and the callbacks use the pointer unchecked.
    session = &library_->session;
    session->frame = &frame_;
    session->systemDir = tempDir_->path();
    // libretro requires the environment callback to be in place before retro_init.
    setEnvironment(environment);
    init();
    setVideo(videoRefresh);
    setPoll(inputPoll);
    setState(inputState);
    setAudio(audioSample);
    setAudioBatch(audioBatch);
    // A path with no data pointer or size: the core opens the copy itself.
    retro_game_info game{romCopy.c_str(), nullptr, 0, nullptr};
    if (!loadGame(&game)) {
        // No game is loaded, so retro_init alone is undone. This has to happen here, as the
        // destructor does not run when the constructor throws.
        library_->deinit();
        throw fail("the emulator core refused ROM " + romPath);
    }
    tempDir_.reset();
}

// The game is unloaded before the core is shut down, and session is cleared after both, since
// either call may still use the callbacks. library_ is destroyed after this body, so the entry
// points can still be called here.
Core::~Core() {
    QuietStdout quiet;
    library_->unloadGame();
    library_->deinit();
    session = nullptr;
}

void Core::runFrame(uint16_t keys) {
    session->keys = keys;
    const bool lid = keys & KEY_LID;
    // With KEY_LID held in frames 2 and 3 and released in frame 4, this is true in frames 2 and 4:
    // one press closes the lid, the next opens it.
    session->lidPress = lid != session->lidHeld;
    session->lidHeld = lid;
    session->gotFrame = false;
    {
        QuietStdout quiet;
        library_->run();
    }
    ++frames_;
    // A later run without a picture leaves the previous one in frame_; the first run has none to
    // fall back on.
    if (!session->gotFrame && frames_ == 1)
        throw Error("the emulator core returned no picture");
}

} // namespace desmume
