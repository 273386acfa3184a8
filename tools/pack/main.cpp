// vexlo-pack: the ARM9 and ARM7 programs (ELF executables or raw binaries) into one ROM file, with
// the header, icon and titles a console's menu reads; or, with --info, what a ROM carries.
#include "common/hex.h"
#include "common/output_file.h"
#include "common/png_file.h"
#include "common/read_file.h"
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include "pack/demo_icon.h"
#include "pack/icon_picture.h"
#include "pack/info.h"
#include "pack/rom.h"
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Exit status for a command line that cannot be acted on; work that fails later exits with 1.
constexpr int kUsageError = 2;
void complain(const std::string& message) {
    printMessage("vexlo-pack", message);
}

// contents comes by value with the titles and game code already set; the icon and logo are added
// here before rom::build lays everything out. Any refusal is an exception that main turns into a
// message and status 1.
int pack(const std::string& arm9Path, const std::string& arm7Path, const std::string& outPath,
         rom::Contents contents, const std::string& logoPath, const std::string& iconPath) {
    // The output is opened first: an unwritable path is refused before anything is read, and
    // nothing is left behind on any refusal.
    OutputFile out(outPath);
    if (iconPath.empty()) {
        contents.icon = demoIcon();
    } else {
        const PictureIcon picture = iconFromPng(iconPath);
        // Too many colours is only a note on stderr, not a refusal: the reduced icon is still
        // packed.
        if (picture.colours > kIconColours)
            std::fprintf(
                stderr, "vexlo-pack: note: %s has %d colours; the icon keeps the %d most used\n",
                escapeForTerminal(iconPath, kMessageLimit).c_str(), picture.colours, kIconColours);
        // A console's icon pixel is opaque or transparent, nothing between.
        if (picture.partlySeen > 0)
            std::fprintf(stderr,
                         "vexlo-pack: note: %s has %d partly transparent pixels; those at least "
                         "half transparent become transparent, the others opaque\n",
                         escapeForTerminal(iconPath, kMessageLimit).c_str(), picture.partlySeen);
        contents.icon = picture.icon;
    }
    // Without a path contents.logo stays empty, which build takes as "leave the field zero". A
    // wrong logo is refused here before either program is read.
    if (!logoPath.empty()) {
        contents.logo = readRegularFile(logoPath, "logo", rom::kLogoSize);
        rom::checkLogo(contents.logo);
    }
    // The last argument is the load address for a raw binary, as the help for --arm9 and --arm7
    // says. For the ARM7 that is the start of its work RAM, though main RAM is also accepted by
    // build.
    const ProgramImage arm9 = readProgram(arm9Path, "ARM9 binary", rom::kArm9Area.start);
    const ProgramImage arm7 = readProgram(arm7Path, "ARM7 binary", rom::kArm7Wram.start);
    const std::vector<uint8_t> image = rom::build(arm9, arm7, contents);
    out.write(image.data(), image.size());
    // Committed last, once everything that can refuse the input has run and the whole image is
    // written.
    out.commit();
    return 0;
}

// Prints the report and, if iconPath is given, writes the icon too. The report goes out before the
// icon is looked for, so a ROM without one still prints in full and then fails with status 1, its
// PNG never committed.
int info(const std::string& romPath, const std::string& iconPath) {
    // Optional, so that no output file is opened unless a PNG was asked for.
    std::optional<OutputFile> png;
    if (!iconPath.empty())
        png.emplace(iconPath);
    const std::vector<uint8_t> bytes = readRegularFile(romPath, "ROM");
    // Must come before describeRom and iconOf, which index the bytes by offsets found in the
    // header.
    rom::validate(bytes);
    printText(describeRom(bytes));
    if (!png)
        return 0;
    const uint32_t block = rom::read32(bytes, rom::kBannerOffset);
    if (!block)
        throw PackError(romPath + " has no icon");
    // Exactly what was packed: the palette's colours widened, entry 0 transparent.
    const std::vector<uint8_t> rgba = iconRgba(banner::iconOf(bytes, block));
    // The callback fills one row at a time, four bytes a pixel: with a 32-pixel side, row 2 is the
    // 128 bytes from 256.
    writeRgbaPng(*png, banner::kIconSide, banner::kIconSide, [&](int y, uint8_t* row) {
        std::copy_n(&rgba[size_t(y) * banner::kIconSide * 4], banner::kIconSide * 4, row);
    });
    png->commit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    guardStandardStreams();
    CLI::App app{"vexlo-pack: write a Nintendo DS ROM from an ARM9 and an ARM7 program"};
    // iconPath is the PNG that --info writes, iconInput the PNG that packing reads; the latter is
    // what pack receives as its own iconPath.
    std::string arm9Path, arm7Path, outPath, logoPath, infoPath, iconPath, iconInput;
    std::string bannerTitle = banner::kDefaultTitle;
    rom::Contents contents;
    app.add_option("--arm9", arm9Path,
                   "ARM9 ELF executable, or raw binary loaded at " + hex(rom::kArm9Area.start));
    app.add_option("--arm7", arm7Path,
                   "ARM7 ELF executable, or raw binary loaded at " + hex(rom::kArm7Wram.start));
    app.add_option("-o,--output", outPath, "ROM file to write");
    app.add_option("--title", contents.title,
                   "header title, at most 12 ASCII characters (default VEXLO)");
    app.add_option("--game-code", contents.gameCode,
                   "the header's game code: 4 capitals or digits (default ####, homebrew's)");
    app.add_option("--banner-title", bannerTitle,
                   "the menu's title, subtitle and maker in UTF-8, split by ';' (default \"" +
                       std::string(banner::kDefaultTitle) + "\")");
    app.add_option("--logo", logoPath,
                   "156 bytes of the console maker's logo, which you supply; without it the logo "
                   "stays zero");
    app.add_option("--icon", iconInput,
                   "the menu's icon: a 32x32 PNG of at most 15 colours and transparency (more are "
                   "reduced to 15); default the demo's segment");
    app.add_option("--info", infoPath, "print what ROM carries instead of packing");
    app.add_option("--icon-png", iconPath, "with --info: write the ROM's icon as a PNG");
    try {
        app.parse(argc, argv);
        // From here on an empty string means "option not given", so an option given with an empty
        // path has to be refused now. Otherwise --info "" would be taken as a request to pack.
        for (const char* path :
             {"--info", "--icon-png", "--icon", "--logo", "--output", "--arm9", "--arm7"})
            if (app.count(path) && app[path]->as<std::string>().empty())
                throw CLI::ValidationError(std::string(path) + ": empty path");
        try {
            // Inputs are in the first list, outputs in the second. The failure is rethrown as a
            // ValidationError so that it counts as a usage error, status 2, rather than as failed
            // work.
            checkDistinctFiles({{"--arm9", arm9Path},
                                {"--arm7", arm7Path},
                                {"--logo", logoPath},
                                {"--icon", iconInput},
                                {"--info", infoPath}},
                               {{"--output", outPath}, {"--icon-png", iconPath}});
        } catch (const std::runtime_error& e) {
            throw CLI::ValidationError(e.what());
        }
        if (app.count("--icon-png") && !app.count("--info"))
            throw CLI::ValidationError("--icon-png writes the icon of the ROM that --info reads: "
                                       "give --info ROM too");
        if (!infoPath.empty()) {
            for (const char* packing :
                 {"--arm9", "--arm7", "--output", "--logo", "--icon", "--game-code"})
                if (app.count(packing))
                    throw CLI::ValidationError(std::string(packing) + " packs; --info reads");
        } else {
            // Checked by hand because these three are needed only when packing; marking the
            // options required in CLI11 would demand them with --info as well.
            for (const char* needed : {"--arm9", "--arm7", "--output"})
                if (!app.count(needed))
                    throw CLI::RequiredError(needed);
        }
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler has to stand first: the other would
        // report a request for help as an error with status 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        complain(e.what());
        return kUsageError;
    }
    try {
        if (!infoPath.empty())
            return info(infoPath, iconPath);
        // Converted inside this try, so a banner title that is refused ends as a message and
        // status 1, before the output file is opened.
        contents.bannerTitle = banner::titleFromUtf8(bannerTitle);
        return pack(arm9Path, arm7Path, outPath, contents, logoPath, iconInput);
    } catch (const std::exception& e) {
        complain(e.what());
        return 1;
    }
}
