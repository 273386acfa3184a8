// vexlo-view: the demo on any machine of the table (the simulated console, or its ROM in an
// emulator), in a window or headless, with a key script, a raw dump of both screens and PNG
// screenshots.
#include "checkpoints.h"
#include "common/interrupt.h"
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include "frontend/controls.h"
#include "headless.h"
#include "keyscript/key_script.h"
#include "machine/machine.h"
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

namespace {

// Exit status for a mistake in the command line or in an --expect picture. A failed run, or a
// picture that differs, gives 1.
constexpr int kUsageError = 2;

// A whole number from low to high, said as such when it is not one.
CLI::Validator wholeNumber(int64_t low, int64_t high) {
    // CLI11 takes an empty string as accepted and any other as the error to show. The limits are
    // captured by value, because the parser calls this long after wholeNumber has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            // from_chars accepts no leading space or plus sign and reports a value too large for
            // 64 bits. Text such as "12x" converts to 12 but stops short of end, so it is refused
            // as well.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
                return "'" + text + "' is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return "";
        },
        "");
}
void complain(const std::string& message) {
    printMessage("vexlo-view", message);
}

// The machines that take a touch, for the message that names them.
std::string touchMachines() {
    // The comma goes before each name but the first, which finds names still empty.
    std::string names;
    for (const MachineKind& k : machineKinds())
        if (k.touch)
            names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

// The window's keys, from the key map every front end takes.
std::string windowHelp() {
    std::string help = "In the window, the console's keys (the demo switches its rendering at L "
                       "or R;\na controller's buttons count by where they sit):\n";
    // Each console key once, in the map's order.
    uint16_t said = 0;
    // The table may map several keyboard keys to one console key. said collects the bits of the
    // console keys already listed, and keyboardKeysOf puts the alternatives on the one line.
    for (const controls::KeyboardKey& k : controls::kKeyboard) {
        if (said & k.key)
            continue;
        said |= k.key;
        std::string line = std::string("  ") + controls::keyName(k.key);
        // Pads the name to 25 characters, the column width main gives the parser's help, so that
        // both lists line up. The F12 and Esc lines are spaced by hand to the same column.
        line.resize(25, ' ');
        help += line + controls::keyboardKeysOf(k.key, " or ") + "\n";
    }
    return help + "  F12                    save a screenshot (vexlo-DATE-TIME.png)\n"
                  "  Esc                    close";
}

} // namespace

// Works in three stages: declare the options, check them against each other and against the chosen
// machine, then run. Everything up to the end of the first try only reads the command line, so a
// usage mistake is reported before a machine is opened or an output written.
int main(int argc, char** argv) {
    guardStandardStreams();
    CLI::App app{"vexlo-view: boot a DS ROM (the vexlo demo's, or one of your own) in an "
                 "emulator, or run the demo on the simulated console"};
    ViewOptions options;
    std::string keys;
    bool sim = false;
    app.add_option("rom", options.rom, "ROM to boot in an emulator (default: build/vexlo.nds)")
        ->type_name("ROM");
    // The help text is built from the same table that machine names are looked up in, so a machine
    // added there shows up here too.
    std::string machines;
    for (const MachineKind& k : machineKinds())
        machines += std::string("\n  ") + k.name + ": " + k.description;
    app.add_option("--machine", options.machine,
                   std::string("what runs the ROM or the demo (default ") + kDefaultMachine +
                       "):" + machines)
        ->type_name("NAME");
    // Kept apart from options.machine, so that a --machine naming something else can still be
    // noticed after parsing.
    app.add_flag("--sim", sim, "the same as --machine sim");
    bool listMachines = false;
    app.add_flag("--list-machines", listMachines,
                 "print the machines, one a line: NAME, the emulator it runs, and what it does of "
                 "boots-rom, touch and lid-interrupt; then exit");
    app.add_flag("--headless", options.headless, "run without a window");
    app.add_option("--frames", options.frames,
                   "frames to run (default: 120 headless, until closed in the window)")
        ->type_name("N")
        ->check(wholeNumber(0, 100000000));
    // Taken as plain text and parsed after the options, since a bad script throws
    // invalid_argument, not one of the parser's own errors.
    app.add_option("--keys", keys,
                   "key script, e.g. R@3,L+R@10-12 (frames from 0); TOUCH=X:Y among the keys "
                   "touches pixel (X, Y) of the lower screen, e.g. TOUCH=120:80@5-9")
        ->type_name("SCRIPT");
    app.add_option("--dump", options.dump,
                   "after the last frame, write both screens as " + std::to_string(SCREEN_WIDTH) +
                       "x" + std::to_string(2 * SCREEN_HEIGHT) + " 16-bit pixels")
        ->type_name("FILE");
    app.add_option("--screenshot", options.screenshot,
                   "after the last frame, write both screens as a PNG at --scale")
        ->type_name("FILE.png");
    app.add_option("--expect", options.expect,
                   "FRAME:FILE.png: after frame FRAME, both screens must be that picture (any "
                   "whole scale of " +
                       std::to_string(SCREEN_WIDTH) + "x" + std::to_string(2 * SCREEN_HEIGHT) +
                       "); a difference is said, drawn into --diff's folder, and the exit status "
                       "is 1. Runs headless, to the last such frame unless --frames is given")
        ->type_name("FRAME:FILE");
    app.add_flag("--write-expected", options.writeExpected,
                 "write each --expect picture from this run instead (at --scale, 1 unless told), "
                 "never over a file that is there");
    app.add_option("--diff", options.diffDir,
                   "the folder for the pictures of a difference (default: the current one)")
        ->type_name("DIR");
    app.add_option("--scale", options.scale,
                   "integer scale of the window and screenshots, 1 to 16 (default:\nthe "
                   "largest at which the window fits the display, 3 for screenshots)")
        ->type_name("K")
        ->check(wholeNumber(1, 16));
    app.get_formatter()->column_width(25);
    app.footer(windowHelp());
    try {
        app.parse(argc, argv);
        if (listMachines) {
            // Two arguments are the program's name and this flag, so even an otherwise valid
            // option beside it is refused.
            if (argc != 2)
                throw CLI::ValidationError("--list-machines takes nothing beside it");
            // Failing to print is no usage mistake and ends with 1. It has to be caught here: none
            // of the handlers of the outer try takes a plain runtime_error.
            try {
                printText(machineList());
            } catch (const std::runtime_error& e) {
                complain(e.what());
                return 1;
            }
            return 0;
        }
        options.keys = keyscript::KeyScript::parse(keys);
        // The frame count alone cannot tell a number the user asked for from a default, and
        // several checks below depend on which it was.
        options.framesGiven = app.count("--frames") > 0;
        if (options.writeExpected && options.expect.empty())
            throw CLI::ValidationError("--write-expected writes the --expect pictures: name one");
        if (app.count("--diff") && options.expect.empty())
            throw CLI::ValidationError("--diff is where a difference from an --expect picture is "
                                       "drawn: name one");
        if (!options.expect.empty()) {
            // Checked now; read once the run's other checks have passed.
            uint64_t last = 0;
            // Only the form FRAME:FILE is checked here, along with finding the highest frame.
            // runHeadless parses the texts again and has the pictures opened.
            for (const std::string& text : options.expect)
                last = std::max(last, parseCheckpoint(text).frame);
            // Pictures are compared only in the headless loop, so --expect implies it.
            options.headless = true;
            // Frames count from 0, so reaching frame 10 takes 11 of them. With --frames 10 given,
            // 10:a.png is refused, because the run ends after frame 9.
            if (!options.framesGiven)
                options.frames = int64_t(last) + 1;
            else if (last >= uint64_t(options.frames))
                throw CLI::ValidationError("--expect at frame " + std::to_string(last) +
                                           " is past the run's end (--frames " +
                                           std::to_string(options.frames) + " runs frames 0 to " +
                                           std::to_string(options.frames - 1) + ")");
        }
        // count tells an option given with an empty value from one not given at all, which the
        // empty string by itself could not.
        for (const char* output : {"--dump", "--screenshot"})
            if (app.count(output) && app[output]->as<std::string>().empty())
                throw CLI::ValidationError(std::string(output) + ": empty path");
        // An empty name would boot the default ROM, as if none were given.
        if (app.count("rom") && options.rom.empty())
            throw CLI::ValidationError("ROM: empty path");
        // --sim beside --machine sim says the same thing twice and is let through; only a
        // different name is a contradiction.
        if (sim && app.count("--machine") && options.machine != "sim")
            throw CLI::ValidationError("--sim and --machine " + options.machine + " disagree");
        // Must come after the comparison above, which needs the name the user typed, and before
        // the lookup below, which needs the final one.
        if (sim)
            options.machine = "sim";
        // An unknown name ends in the invalid_argument handler below. The checks that follow ask
        // this entry what the machine can do and do not test for particular names.
        const MachineKind& kind = machineKind(options.machine);
        // An emulator shows nothing before its first frame (the simulated console's demo has
        // drawn its picture once booted).
        if (kind.bootsRom && options.framesGiven && options.frames == 0 &&
            (app.count("--dump") || app.count("--screenshot")))
            throw CLI::ValidationError("--frames 0 runs no frame of --machine " + options.machine +
                                       ", which shows nothing before its first, and --dump and "
                                       "--screenshot write a frame's screens: run at least one");
        // Refused at the start, because the touches would otherwise go nowhere and the run would
        // look as if the script had failed.
        if (!kind.touch && options.keys.touches())
            throw CLI::ValidationError("--machine " + options.machine +
                                       " takes no touch, and the key script touches the screen "
                                       "(machines that take one: " +
                                       touchMachines() + ")");
        // An error, so that nobody takes the built-in demo's picture for that of the ROM they
        // named.
        if (!kind.bootsRom && !options.rom.empty())
            throw CLI::ValidationError(
                "--machine " + options.machine +
                " runs only the vexlo demo, built in, and takes no ROM (a ROM runs on a machine "
                "that boots one: " +
                machineNames(true) + ")");
        // Not an error: a script may run past the frames on purpose, to show a press that has
        // not shown yet. But it is said, since a user who miscounted would see nothing happen.
        if (options.headless || options.framesGiven) {
            // Finds the latest frame at which a hold begins; how long it lasts is not looked at.
            // L+R@10-12 brings the note with --frames 10 but not with --frames 11, where its first
            // frame still runs.
            uint64_t last = 0;
            for (const keyscript::Hold& h : options.keys.holds())
                last = std::max(last, h.first);
            // The test for holds matters when --frames is 0: last would be 0 with no script at
            // all, and the note would speak of keys nobody asked for.
            if (!options.keys.holds().empty() && last >= uint64_t(options.frames))
                std::fprintf(stderr,
                             "vexlo-view: note: the key script presses keys from frame %llu, but "
                             "only frames 0 to %lld run (--frames %lld)\n",
                             static_cast<unsigned long long>(last),
                             static_cast<long long>(options.frames - 1),
                             static_cast<long long>(options.frames));
        }
    } catch (const CLI::CallForHelp& e) {
        // Asking for help is no mistake: the parser prints the text and gives the status.
        // CallForHelp derives from ParseError, so this clause has to stand before the next.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        complain(e.what());
        return kUsageError;
    } catch (const std::invalid_argument& e) { // a key script or a machine name
        // invalid_argument is a standard logic error outside the parser's own family, so it needs
        // a clause of its own to give the usage status.
        complain(e.what());
        return kUsageError;
    } catch (const UsageError& e) { // an --expect that is no FRAME:FILE
        complain(e.what());
        return kUsageError;
    }
    // The headless loop notices an interrupt only by asking between frames, so the handlers must
    // be in place before it starts.
    installInterruptHandlers();
    try {
        return options.headless ? runHeadless(options, argv[0]) : runWindow(options, argv[0]);
    } catch (const Interrupted& e) {
        // Has its own clause ahead of the general one, so that an interrupted run ends through
        // dieOf and not with the status of an ordinary failure.
        complain(e.what());
        dieOf(e);
    } catch (const UsageError& e) {
        // Some usage mistakes show only once the run sets itself up: an expected picture that is
        // unreadable or of the wrong size, or a --write-expected file that is already there. They
        // give the same status as those found above.
        complain(e.what());
        return kUsageError;
    } catch (const std::exception& e) {
        // What is left is a failure of the run itself. Status 1 is also what a differing picture
        // gives, so a script has to read the message to tell the two apart.
        complain(e.what());
        return 1;
    }
}
