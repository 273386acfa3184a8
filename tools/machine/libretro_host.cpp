#include "machine/libretro_host.h"
#include "common/output_file.h"
#include "common/read_file.h"
#include "common/shared_library.h"
#include "common/temp_dir.h"
#include "machine/libretro_buttons.h"
#include "machine/rom_file.h"
#include "nds/keys.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace libretro {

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
    const CoreDescription* core = nullptr;
    uint16_t keys = 0;
    Touch touch;
    // A lid that toggles is pressed for one frame whenever KEY_LID changes, so that the lid is
    // closed while KEY_LID is held.
    bool lidHeld = false;
    bool lidPress = false;
    Screens* frame = nullptr;
    bool gotFrame = false;
    // What was wrong with the latest frame the core gave, said once retro_run returns.
    std::string frameFault;
    std::string systemDir;
    retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
};
Session* session = nullptr;

// The buttons are libretro's joypad ids.
static_assert(RETRO_DEVICE_ID_JOYPAD_A == 8 && RETRO_DEVICE_ID_JOYPAD_L2 == 12);

void logQuietly(enum retro_log_level level, const char* fmt, ...) {
    if (level < RETRO_LOG_ERROR || !std::getenv("VEXLO_RETRO_LOG"))
        return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}

bool environment(unsigned cmd, void* data) {
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        const auto format = *static_cast<const retro_pixel_format*>(data);
        const std::vector<retro_pixel_format>& formats = session->core->formats;
        if (std::find(formats.begin(), formats.end(), format) == formats.end())
            return false;
        session->format = format;
        return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* var = static_cast<retro_variable*>(data);
        const auto it = session->core->options.find(var->key ? var->key : "");
        var->value = it == session->core->options.end() ? nullptr : it->second.c_str();
        return var->value != nullptr;
    }
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = session->systemDir.c_str();
        return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = logQuietly;
        return true;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = false;
        return true;
    default:
        return false;
    }
}

std::string formatName(retro_pixel_format format) {
    switch (format) {
    case RETRO_PIXEL_FORMAT_0RGB1555:
        return "0RGB1555";
    case RETRO_PIXEL_FORMAT_RGB565:
        return "RGB565";
    case RETRO_PIXEL_FORMAT_XRGB8888:
        return "XRGB8888";
    default:
        return "number " + std::to_string(int(format));
    }
}

// The formats videoRefresh converts, each 16 bits a pixel.
bool converted(retro_pixel_format format) {
    return format == RETRO_PIXEL_FORMAT_0RGB1555 || format == RETRO_PIXEL_FORMAT_RGB565;
}

void videoRefresh(const void* data, unsigned width, unsigned height, size_t pitch) {
    if (!data)
        return; // a repeated frame: the last picture stands
    // Only a frame at fault pays for its message.
    const auto core = [] { return std::string("the ") + session->core->name + " core's frame"; };
    if (width != unsigned(SCREEN_WIDTH) || height != 2u * SCREEN_HEIGHT) {
        session->frameFault = core() + " is " + std::to_string(width) + "x" +
                              std::to_string(height) + ", not " + std::to_string(SCREEN_WIDTH) +
                              "x" + std::to_string(2 * SCREEN_HEIGHT) + " (the screens stacked " +
                              "with no gap: its description's " + session->core->frameOptions +
                              " lay it out)";
        return;
    }
    if (pitch < width * sizeof(uint16_t)) {
        session->frameFault = core() + "'s rows are " + std::to_string(pitch) +
                              " bytes apart, fewer than its " + std::to_string(width) +
                              " pixels of " + formatName(session->format) + " take";
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Read once, not at every pixel: the stores into the frame could alias the session.
    const bool rgb565 = session->format == RETRO_PIXEL_FORMAT_RGB565;
    uint16_t* frame = session->frame->data();
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(bytes + y * pitch);
        for (unsigned x = 0; x < width; ++x) {
            const uint16_t p = row[x];
            uint16_t r, g, b;
            if (rgb565) {
                r = p >> 11, g = (p >> 6) & 31, b = p & 31; // green's sixth bit is the low one
            } else {
                r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            }
            frame[y * SCREEN_WIDTH + x] = uint16_t(r | g << 5 | b << 10);
        }
    }
    session->gotFrame = true;
}

void inputPoll() {}

// libretro's pointer runs from -0x7FFF to 0x7FFF across the whole frame, both screens stacked:
// the centre of a pixel of the lower screen, on one axis.
int16_t pointerAt(int pixel, int frameSize) {
    constexpr int kSpan = 2 * 0x7FFF;
    return int16_t((2 * pixel + 1) * kSpan / (2 * frameSize) - 0x7FFF);
}

int16_t pointerState(unsigned id) {
    const Touch& t = session->touch;
    switch (id) {
    case RETRO_DEVICE_ID_POINTER_X:
        return pointerAt(t.x, SCREEN_WIDTH);
    case RETRO_DEVICE_ID_POINTER_Y:
        return pointerAt(SCREEN_HEIGHT + t.y, 2 * SCREEN_HEIGHT);
    case RETRO_DEVICE_ID_POINTER_PRESSED:
        return t.down;
    default:
        return 0;
    }
}

int16_t inputState(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port == 0 && device == RETRO_DEVICE_POINTER && session->core->touch == Touching::Pointer)
        return session->touch.down ? pointerState(id) : 0;
    if (port != 0 || device != RETRO_DEVICE_JOYPAD)
        return 0;
    for (const JoypadButton& b : kJoypadButtons)
        if (b.button == id)
            return (session->keys & b.key) != 0;
    if (id != session->core->lidButton)
        return 0;
    return session->core->lid == Lid::TogglesOnPress ? session->lidPress
                                                     : (session->keys & KEY_LID) != 0;
}

void audioSample(int16_t, int16_t) {}
size_t audioBatch(const int16_t*, size_t frames) {
    return frames;
}

// A core may print its banner and chatter on stdout, which is ours; it goes to /dev/null while
// the core runs unless VEXLO_RETRO_LOG is set.
class QuietStdout {
  public:
    QuietStdout() {
        if (std::getenv("VEXLO_RETRO_LOG"))
            return;
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, 1);
        if (null >= 0)
            close(null);
    }
    ~QuietStdout() {
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

class Host : public Machine {
  public:
    // rom is the ROM file's bytes, as checked; romPath names it in messages.
    Host(const CoreDescription& core, const std::string& romPath, std::vector<uint8_t> rom);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // One retro_run with keys (KEYPAD_BITS) held and the lower screen touched. Throws if the
    // core returned no picture.
    void runFrame(uint16_t keys, Touch touch, Touch next) override;
    const Screens& screens() const override { return frame_; }

  private:
    SharedLibrary handle_;
    Session session_;
    void (*deinit_)() = nullptr;
    void (*run_)() = nullptr;
    void (*unloadGame_)() = nullptr;
    Screens frame_{};
    uint64_t frames_ = 0;
};

// Where the core's file is: its setting, if set, else where its package puts it.
std::string corePath(const CoreDescription& core) {
    const char* set = std::getenv(core.pathSetting);
    return set && *set ? set : core.defaultPath;
}

Host::Host(const CoreDescription& core, const std::string& romPath, std::vector<uint8_t> rom) {
    if (session)
        throw std::runtime_error("only one emulator core can run at a time");
    const std::string path = corePath(core), name = core.name;
    // The members let go of the library; only the callbacks' session is ours.
    auto fail = [&](const std::string& message) {
        session = nullptr;
        return std::runtime_error(message);
    };
    if (!std::filesystem::exists(path))
        throw fail("the " + name + " core " + path + " is missing (Debian package " + core.package +
                   ": apt-get install " + core.package + ")");
    try {
        handle_ = openSharedLibrary(path, kKeepCoreMapped);
    } catch (const std::runtime_error& e) {
        throw fail("the " + name + " core: " + e.what());
    }

    auto symbol = [&](const char* symbolName) {
        void* p = librarySymbol<void*>(handle_, symbolName);
        if (!p)
            throw fail("the " + name + " core " + path + " has no " + symbolName);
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
    auto systemInfo =
        reinterpret_cast<void (*)(retro_system_info*)>(symbol("retro_get_system_info"));
    deinit_ = reinterpret_cast<void (*)()>(symbol("retro_deinit"));
    run_ = reinterpret_cast<void (*)()>(symbol("retro_run"));
    unloadGame_ = reinterpret_cast<void (*)()>(symbol("retro_unload_game"));
    if (apiVersion() != RETRO_API_VERSION)
        throw fail("the " + name + " core " + path + " speaks another libretro API version");
    // A core that reads its ROM from a file cannot take it in memory: said here, where the core
    // would only refuse the ROM.
    retro_system_info info{};
    systemInfo(&info);
    if (info.need_fullpath && core.romLoad == RomLoad::InMemory)
        throw fail("the " + name + " core " + path +
                   " takes its ROM as a file, where its description gives it in memory");

    // The folder for the system and save files the core may write, with the ROM's copy in it
    // where the core takes a path; removed once the ROM is loaded.
    std::optional<TempDir> tempDir;
    tempDir.emplace("vexlo-core");
    retro_game_info game{nullptr, nullptr, 0, nullptr};
    std::string romCopy;
    if (core.romLoad == RomLoad::FromTemporaryCopy) {
        romCopy = tempDir->file("rom.nds");
        try {
            OutputFile copy(romCopy);
            copy.write(rom.data(), rom.size());
            copy.commit();
        } catch (const std::runtime_error& e) {
            throw fail("cannot copy the ROM into the temporary folder " + tempDir->path() +
                       " (TMPDIR sets where it is made): " + e.what());
        }
        game.path = romCopy.c_str();
    } else {
        game.data = rom.data();
        game.size = rom.size();
    }

    QuietStdout quiet;
    session = &session_;
    session->core = &core;
    session->frame = &frame_;
    session->systemDir = tempDir->path();
    setEnvironment(environment);
    init();
    setVideo(videoRefresh);
    setPoll(inputPoll);
    setState(inputState);
    setAudio(audioSample);
    setAudioBatch(audioBatch);
    if (!loadGame(&game)) {
        deinit_();
        throw fail("the " + name + " core refused ROM " + romPath);
    }
}

Host::~Host() {
    QuietStdout quiet;
    unloadGame_();
    deinit_();
    session = nullptr;
}

// The pointer takes a touch in its own frame: the next one is not needed.
void Host::runFrame(uint16_t keys, Touch touch, Touch) {
    session->keys = keys;
    session->touch = touch;
    const bool lid = keys & KEY_LID;
    session->lidPress = lid != session->lidHeld;
    session->lidHeld = lid;
    session->gotFrame = false;
    session->frameFault.clear();
    {
        QuietStdout quiet;
        run_();
    }
    ++frames_;
    if (!session->frameFault.empty())
        throw std::runtime_error(session->frameFault + " (frame " + std::to_string(frames_ - 1) +
                                 ")");
    if (!session->gotFrame && frames_ == 1)
        throw std::runtime_error("the " + std::string(session->core->name) +
                                 " core returned no picture");
}

} // namespace

std::unique_ptr<Machine> makeMachine(const CoreDescription& description, const std::string& rom) {
    for (const retro_pixel_format format : description.formats)
        if (!converted(format))
            throw std::runtime_error(std::string("the ") + description.name +
                                     " core's description names the pixel format " +
                                     formatName(format) +
                                     ", which the libretro host does not convert (it converts "
                                     "RGB565 and 0RGB1555)");
    return std::make_unique<Host>(description, rom, readRomFile(rom));
}

} // namespace libretro
