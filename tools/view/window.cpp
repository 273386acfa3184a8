// The window: both screens stacked as on the console, at an integer scale with nearest-neighbour
// pixels, paced to the console's 59.83 Hz, driven from the keyboard or a game controller.
#include "common/interrupt.h"
#include "common/output_file.h"
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include "frontend/controls.h"
#include "headless.h"
#include "keyscript/key_script.h"
#include "open_machine.h"
#include "run_outputs.h"
#include "screenshot.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kFrameRate = FRAMES_PER_SECOND;
// The demo's window says how to use it; another ROM's names the ROM, whose keys are its own.
std::string windowTitle(const ViewOptions& options) {
    if (options.rom.empty())
        return "vexlo - L or R (keys " + controls::keyboardKeysOf(KEY_L, "/") + " and " +
               controls::keyboardKeysOf(KEY_R, "/") +
               ", or the shoulder buttons) switches the rendering - F12 screenshot, Esc quits";
    // Escaped: a file's name may hold anything.
    return "vexlo - " +
           escapeForTerminal(std::filesystem::path(options.rom).filename().string(),
                             kMessageLimit) +
           " - F12 screenshot, Esc quits";
}

// Says once, on standard error, that the window shows fewer frames a second than the console
// would: the picture is still right, only later.
class PaceWatch {
  public:
    explicit PaceWatch(std::string machine) : machine_(std::move(machine)) {}
    void frameShown() {
        if (said_ || ++frames_ < controls::kPaceFrames)
            return;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (from_ != 0) {
            const double rate =
                double(frames_) * double(SDL_GetPerformanceFrequency()) / double(now - from_);
            if (rate < controls::kPaceFloor * kFrameRate) {
                std::fprintf(stderr,
                             "vexlo-view: the window shows %.1f frames a second, slower than the "
                             "console's %.2f: the %s machine cannot keep its pace here\n",
                             rate, kFrameRate, machine_.c_str());
                said_ = true;
            }
        }
        from_ = now;
        frames_ = 0;
    }

  private:
    std::string machine_;
    uint64_t from_ = 0;
    int frames_ = 0;
    bool said_ = false;
};

std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

std::string screenshotName() {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "vexlo-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return name;
}

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};
// The frame the window manager put around the window, if it has framed it yet.
std::optional<Borders> frameBorders(SDL_Window* window) {
    Borders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
        b.top + b.left + b.bottom + b.right > 0)
        return b;
    return std::nullopt;
}
// Waits for the window manager to frame the window, for up to a quarter of a second.
std::optional<Borders> awaitFrameBorders(SDL_Window* window) {
    const uint32_t until = SDL_GetTicks() + 250;
    for (;;) {
        SDL_PumpEvents();
        if (const std::optional<Borders> b = frameBorders(window))
            return b;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), until))
            return std::nullopt;
        SDL_Delay(10);
    }
}

// The largest integer scale at which the whole window, frame and title bar included, fits the
// display's usable area (without the panels a desktop keeps), at least 1.
int fittingScale(const SDL_Rect& usable, const Borders& b) {
    return std::max(1, std::min((usable.w - b.left - b.right) / SCREEN_WIDTH,
                                (usable.h - b.top - b.bottom) / (2 * SCREEN_HEIGHT)));
}

class Window {
  public:
    // scale 0: the largest that fits.
    Window(int scale, const std::string& title) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // Ctrl-C is ours (interrupt.h), not a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            throw sdlError("cannot open a window");
        // Where the display cannot be reached SDL falls back to a driver that shows nothing, and
        // the viewer would run unseen for ever. A driver the user chose is theirs.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!std::getenv("SDL_VIDEODRIVER") && driver && std::string(driver) != "x11" &&
            std::string(driver) != "wayland") {
            const char* x11 = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            SDL_Quit();
            throw std::runtime_error(
                std::string("cannot open the display ") +
                (wayland && *wayland ? std::string("'") + wayland + "' (WAYLAND_DISPLAY)" : "") +
                (wayland && *wayland && x11 && *x11 ? " or " : "") +
                (x11 && *x11 ? std::string("'") + x11 + "' (DISPLAY)" : "") +
                ": is it still there? (use --headless with --screenshot or --dump without one)");
        }
        // The frame's size is known only once the window manager has framed a window: open it
        // at the scale that fits without one, then size and place it so that the frame lies on
        // the display too. A window manager slower than the wait below (on a loaded machine it
        // can take seconds) frames it later: settle fits it then.
        const bool known = SDL_GetDisplayUsableBounds(0, &usable_) == 0;
        chosenScale_ = scale;
        scale_ = scale ? scale : known ? fittingScale(usable_, Borders{}) : 1;
        // Hidden until its renderer exists: SDL makes the window anew for a renderer that needs
        // another kind (OpenGL), and a window manager, a capture or a test that took the first
        // one would meet a window that is gone. Shown only once it is the one it will stay.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   SCREEN_WIDTH * scale_, 2 * SCREEN_HEIGHT * scale_,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!window_)
            throw sdlError("cannot open a window");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            throw sdlError("cannot draw in the window");
        SDL_ShowWindow(window_);
        if (known) {
            const std::optional<Borders> b = awaitFrameBorders(window_);
            fit(b.value_or(Borders{}));
            framed_ = b.has_value();
        }
        // Any window size shows whole console pixels, the two screens' aspect kept.
        SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, 2 * SCREEN_HEIGHT);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR555, SDL_TEXTUREACCESS_STREAMING,
                                     SCREEN_WIDTH, 2 * SCREEN_HEIGHT);
        if (!texture_)
            throw sdlError("cannot draw in the window");
    }
    ~Window() {
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerClose(c);
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void show(const Screens& screens) {
        SDL_UpdateTexture(texture_, nullptr, screens.data(), SCREEN_WIDTH * 2);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    int scale() const { return scale_; }

    // Fits the window to its frame once the window manager has framed it, if that came after
    // the wait at start. Called on window events: a window manager maps, moves or reparents the
    // window it frames.
    void settle() {
        if (framed_)
            return;
        if (const std::optional<Borders> b = frameBorders(window_)) {
            fit(*b);
            framed_ = true;
        }
    }

    void addController(int index) {
        if (SDL_GameController* c = SDL_GameControllerOpen(index))
            controllers_.push_back(c);
    }

  private:
    // The scale that fits the usable area with the frame (unless the user chose one), and the
    // window at it, placed so that the frame lies on the display too.
    void fit(const Borders& b) {
        if (!chosenScale_)
            scale_ = fittingScale(usable_, b);
        const int w = SCREEN_WIDTH * scale_, h = 2 * SCREEN_HEIGHT * scale_;
        SDL_SetWindowSize(window_, w, h);
        const int roomW = usable_.w - b.left - b.right, roomH = usable_.h - b.top - b.bottom;
        SDL_SetWindowPosition(window_, usable_.x + b.left + std::max(0, (roomW - w) / 2),
                              usable_.y + b.top + std::max(0, (roomH - h) / 2));
    }

    SDL_Rect usable_{};
    int chosenScale_ = 0;
    // Whether the window has been fitted to the frame round it, or there is nothing to fit to.
    bool framed_ = true;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_GameController*> controllers_;
};

// The console keys a keyboard key presses, by the key map, its names looked up once.
uint16_t keyBits(SDL_Keycode key) {
    static const std::vector<std::pair<SDL_Keycode, uint16_t>> keys = [] {
        std::vector<std::pair<SDL_Keycode, uint16_t>> found;
        for (const controls::KeyboardKey& k : controls::kKeyboard)
            found.emplace_back(SDL_GetKeyFromName(k.sdlName), k.key);
        return found;
    }();
    uint16_t bits = 0;
    for (const auto& [sdl, console] : keys)
        if (sdl == key)
            bits |= console;
    return bits;
}

// The pixel of the lower screen at a point of the window's logical area (the renderer gives mouse
// events in its logical size: both screens, upper first), if the point is on it.
Touch lowerScreenAt(int x, int y) {
    if (x < 0 || x >= SCREEN_WIDTH || y < SCREEN_HEIGHT || y >= 2 * SCREEN_HEIGHT)
        return {};
    return {true, uint8_t(x), uint8_t(y - SCREEN_HEIGHT)};
}

// The console key a controller's button presses, by the key map, its names looked up once.
uint16_t buttonBits(uint8_t button) {
    static const std::vector<std::pair<int, uint16_t>> buttons = [] {
        std::vector<std::pair<int, uint16_t>> found;
        for (const controls::ControllerButton& b : controls::kController)
            found.emplace_back(SDL_GameControllerGetButtonFromString(b.sdlName), b.key);
        return found;
    }();
    uint16_t bits = 0;
    for (const auto& [sdl, console] : buttons)
        if (sdl == button)
            bits |= console;
    return bits;
}

} // namespace

int runWindow(const ViewOptions& options, const char* argv0) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland))
        throw std::runtime_error("no display (neither DISPLAY nor WAYLAND_DISPLAY is set): "
                                 "use --headless with --screenshot or --dump");
    // --dump and --screenshot take the last frame shown, when the window closes.
    RunOutputs outputs(options, romPath(options, argv0));
    std::unique_ptr<Machine> machine = openMachine(options, argv0);
    Window window(options.scale, windowTitle(options));

    // Keys held now, and keys pressed since the last frame: a tap pressed and released between
    // two frames still counts as held for the next one. The left mouse button (or a finger, which
    // SDL gives as one) on the lower screen is the pen, and a tap of it likewise.
    uint16_t keyboard = 0, pad = 0, tapped = 0;
    bool penHeld = false;
    Touch pen, tappedPen;
    const bool touches = machineKind(options.machine).touch;
    bool saidNoTouch = false;
    const uint64_t ticksPerFrame = uint64_t(double(SDL_GetPerformanceFrequency()) / kFrameRate);
    uint64_t deadline = SDL_GetPerformanceCounter();
    PaceWatch pace(options.machine);
    bool open = true;
    for (int64_t frame = 0; !options.framesGiven || frame < options.frames; ++frame) {
        throwIfInterrupted();
        for (SDL_Event e; open && SDL_PollEvent(&e);) {
            switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    open = false;
                    break;
                }
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                    const std::string path = screenshotName();
                    OutputFile out(path);
                    writePng(out, machine->screens(), window.scale());
                    out.commit();
                    printLine(path);
                }
                keyboard |= keyBits(e.key.keysym.sym);
                tapped |= keyBits(e.key.keysym.sym);
                break;
            case SDL_KEYUP:
                keyboard &= uint16_t(~keyBits(e.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                window.settle();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                window.addController(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                pad |= buttonBits(e.cbutton.button);
                tapped |= buttonBits(e.cbutton.button);
                break;
            case SDL_CONTROLLERBUTTONUP:
                pad &= uint16_t(~buttonBits(e.cbutton.button));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                    penHeld = true;
                if (!penHeld)
                    break;
                if (!touches) {
                    if (!saidNoTouch)
                        std::fprintf(stderr, "vexlo-view: --machine %s takes no touch\n",
                                     options.machine.c_str());
                    saidNoTouch = true;
                    break;
                }
                pen = e.type == SDL_MOUSEBUTTONDOWN ? lowerScreenAt(e.button.x, e.button.y)
                                                    : lowerScreenAt(e.motion.x, e.motion.y);
                if (pen.down)
                    tappedPen = pen;
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    penHeld = false, pen = {};
                break;
            default:
                break;
            }
        }
        if (!open)
            break;
        const Touch scripted = options.keys.touchAt(uint64_t(frame));
        const Touch touch = scripted.down ? scripted : pen.down ? pen : tappedPen;
        // What comes next is known of a script only: a press of the mouse goes on, as far as the
        // window knows.
        const Touch next = scripted.down || options.keys.touchAt(uint64_t(frame) + 1).down
                               ? options.keys.touchAt(uint64_t(frame) + 1)
                               : pen;
        machine->runFrame(uint16_t(keyboard | pad | tapped | options.keys.keysAt(uint64_t(frame))),
                          touch, next);
        tapped = 0;
        tappedPen = {};
        window.show(machine->screens());
        pace.frameShown();
        // Never faster than the console: wait for this frame's slot, and do not try to catch up
        // after a stall.
        deadline += ticksPerFrame;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (deadline > now)
            SDL_Delay(uint32_t((deadline - now) * 1000 / SDL_GetPerformanceFrequency()));
        else
            deadline = now;
    }
    outputs.write(machine->screens());
    return 0;
}
