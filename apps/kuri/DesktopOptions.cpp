/*
 * Reads the command line with CLI11 into DesktopOptions, then checks the values one after another.
 * The first problem ends the work with status 2 and its text in message, so later mistakes are not
 * reported and options may be left partly filled. User text goes into messages through the quoting
 * helpers.
 */
#include "apps/kuri/DesktopOptions.h"

#include "App/GameResources.h"
#include "engine/base/QuotedInput.h"
#include "engine/files/ResourceRoot.h"
#include "engine/web/BaseUrl.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace kuri {

std::string defaultResourceDir() {
    return engine::defaultResourceRoot();
}

std::optional<int> parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options,
                                       std::string& message,
                                       const std::vector<std::string>& screens) {
    CLI::App app{"Plays the chestnut harvest in a window.", "kuri"};
    // Set before parsing: CLI11 writes to the bound variable only when the option is given, so
    // this stays as the default.
    options.resources = defaultResourceDir();
    app.add_option("--resources", options.resources,
                   "resource root (default: the installed tree, or this build's)")
        ->type_name("DIR");
    app.add_option("--store", options.store,
                   "settings store file (default: kuri/settings.sqlite in the user's data folder)")
        ->type_name("FILE");
    app.add_option("--start", options.start, "make SCREEN current after launch (e.g. FallLayer)")
        ->type_name("SCREEN");
    app.add_option("--trace", options.trace, "write a JSON-lines trace to FILE, - for stdout")
        ->type_name("FILE|-");
    app.add_option("--web-base", options.webBase,
                   "base of the banner and app-list pages (default: the pages shipped in the "
                   "resource tree)")
        ->type_name("URL");
    app.add_flag("--verbose", options.verbose, "debug lines on stderr, not only warnings");
    app.footer("Keys:\n"
               "  Escape             back: pause a play, close a popup or screen (as its\n"
               "                     close, OK or title button)\n"
               "  Wheel, Page Up/Down  scroll a page, turn help and collection pages\n"
               "  Left, Right        turn help and collection pages\n"
               "  F11, Alt+Enter     fullscreen on and off\n"
               "  Ctrl+Q             quit (closing the window does too)\n");
    app.add_flag("--autoplay", options.autoplay,
                 "let the built-in player play, to watch it (the mouse still works)");
    // For smoke tests: run this many frames, then quit as if the window closed.
    std::string quitAfter;
    // Taken as text so that the strict number check below can word its own message. The empty
    // group keeps the option out of the help.
    app.add_option("--quit-after-frames", quitAfter)->group("");

    try {
        // Help is reported by an exception too, and its type derives from ParseError: caught in
        // the other order, --help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // It may repeat the bad argument: a short, escaped piece of it.
        message = engine::escapedInput(e.what(), 200);
        return 2;
    }
    // An empty value is a mistake, never a way of asking for the default.
    for (const char* name :
         {"--resources", "--store", "--start", "--trace", "--web-base", "--quit-after-frames"}) {
        CLI::Option* option = app.get_option(name);
        // The count tells an option given with an empty value from one left out, which is fine.
        if (option->count() > 0 && option->as<std::string>().empty()) {
            message = std::string(name) + ": an empty value; expected " + option->get_type_name();
            return 2;
        }
    }
    if (!quitAfter.empty()) {
        auto [end, err] = std::from_chars(quitAfter.data(), quitAfter.data() + quitAfter.size(),
                                          options.quitAfterFrames);
        // All three tests are needed: "12x" parses as 12 but stops before the end, "-5" parses in
        // full but is negative, and a number too big for int64_t sets err.
        if (err != std::errc() || end != quitAfter.data() + quitAfter.size() ||
            options.quitAfterFrames < 0) {
            message = "--quit-after-frames: not a number of frames (0 or more): " +
                      engine::quotedInput(quitAfter);
            return 2;
        }
    }
    // Without a list of screens any name passes here.
    if (!options.start.empty() && !screens.empty() &&
        std::find(screens.begin(), screens.end(), options.start) == screens.end()) {
        message = std::string("--start: no screen named ")
                      .append(engine::quotedInput(options.start))
                      .append("; the screens are: ");
        // Only the names after the first get a separator, as in "A, B, C".
        for (size_t i = 0; i < screens.size(); ++i)
            message.append(i ? ", " : "").append(screens[i]);
        return 2;
    }
    if (!options.webBase.empty() && !engine::isUsableBaseUrl(options.webBase)) {
        message = "--web-base: not an http, https or file URL without query: " +
                  engine::quotedInput(options.webBase, 80);
        return 2;
    }
    // With an error code the filesystem calls answer false on failure instead of throwing, so a
    // path that cannot be looked at is reported like one that is no folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.resources, ec)) {
        message = "--resources: not a folder: " + engine::quotedInput(options.resources, 80);
        return 2;
    }
    // Stops at the first file that is missing and names it; a folder under that name does not
    // count.
    for (const char* file : kGameResources) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(options.resources) / file,
                                              ec)) {
            message = "--resources: " + engine::quotedInput(options.resources, 80) +
                      " does not hold the game's resources (no " + file + ")";
            return 2;
        }
    }
    // Only a folder is refused; a path where nothing exists yet passes.
    if (!options.store.empty() && std::filesystem::is_directory(options.store, ec)) {
        message = "--store: is a folder: " + engine::quotedInput(options.store, 80);
        return 2;
    }
    return std::nullopt;
}

} // namespace kuri
