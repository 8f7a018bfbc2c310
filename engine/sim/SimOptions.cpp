/*
 * Turns the command line into a filled-in SimOptions, or into an exit status with a message.
 * parseSimOptions lets CLI11 collect the raw text, then checks and converts the values in a fixed
 * order and stops at the first one it refuses. The parsers for dates, window sizes and stored
 * settings return nothing on bad input, and the caller words the message around the refused text.
 * Numbers must match to their last character, so a valid start with a stray tail is refused.
 * Options are written as the work proceeds, so after a status is returned they may be partly
 * filled.
 */
#include "engine/sim/SimOptions.h"

#include "engine/base/QuotedInput.h"
#include "engine/files/ResourceRoot.h"
#include "engine/settings/SettingsStore.h"
#include "engine/web/BaseUrl.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace engine::headless {
namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool readNumber(std::string_view text, size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    // from_chars alone would take a minus sign, reading "-5" as a two-character number, and would
    // stop early at "1x". Checking the characters first keeps the result at 0 or above, which the
    // range checks of the caller rely on.
    for (size_t i = pos; i < pos + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    return ec == std::errc() && end == text.data() + pos + digits;
}

// The separator goes in front of a name once there is text before it: "a" and "b" give "a, b", and
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

// Works in three steps: fixed positions are read as digits and separators, the fields are checked
// against their plain ranges, and mktime converts them and shows whether the day exists.
std::optional<std::time_t> parseLocalDateTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The two lengths are those of a date alone and of a date with a time. This test must come
    // first, because the separators below are read by index.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!readNumber(text, 0, 4, year) || text[4] != '-' || !readNumber(text, 5, 2, month) ||
        text[7] != '-' || !readNumber(text, 8, 2, day))
        return std::nullopt;
    // For a date alone the time fields keep their zeros, which gives midnight.
    if (text.size() == 19 &&
        (text[10] != 'T' || !readNumber(text, 11, 2, hour) || text[13] != ':' ||
         !readNumber(text, 14, 2, minute) || text[16] != ':' || !readNumber(text, 17, 2, second)))
        return std::nullopt;
    // Only month and day need a lower bound, since readNumber yields no negative values. A second
    // of 60 is refused too.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm tm{};
    // tm counts years from 1900 and months from 0: 2024-03-05 becomes year 124, month 2, day 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // mktime answers -1 both for an error and for the last second of 1969;
    // only an error leaves the day of the week unset.
    tm.tm_wday = -1;
    // mktime also rewrites tm with normalized fields, and both checks below read those rather than
    // the values put in.
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday < 0) return std::nullopt;
    // mktime rolls impossible dates over (February 30 becomes March 2);
    // the day must survive unchanged. The hour may move only across a
    // daylight-saving gap, which is still a valid request.
    if (tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day)
        return std::nullopt;
    return t;
}

// Splits at the first "x" and reads each side by the same rule: "640x960" gives 640 and 960, while
// "1x2x3" fails because its second side is "2x3".
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view t) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // An empty side and a number too large for int both arrive here as an error code, so
        // "x960" is refused along with out-of-range sizes.
        if (ec != std::errc() || end != t.data() + t.size() || v < 1 || v > 16384)
            return std::nullopt;
        return v;
    };
    auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<SimOptions::StoredSetting> parseStoredSetting(std::string_view text) {
    // The first "=" ends the key, so "a=b=1" has the key "a" and the value "b=1", which is then
    // refused as a number.
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    SimOptions::StoredSetting s;
    s.key = std::string(text.substr(0, eq));
    std::string_view value = text.substr(eq + 1);
    // The words are matched exactly, in lower case. "true" is stored as 1 with isBool set, whereas
    // "1" takes the integer path and leaves isBool false.
    if (value == "true" || value == "false") {
        s.isBool = true;
        s.value = value == "true" ? 1 : 0;
        return s;
    }
    const char* end = value.data() + value.size();
    // The type of s.value sets the limits: 2147483647 fits and 2147483648 is refused. A leading
    // "+" is refused as well, as from_chars does not accept one.
    auto [ptr, ec] = std::from_chars(value.data(), end, s.value);
    if (value.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return s;
}

std::string defaultResourceDir() {
    return engine::defaultResourceRoot();
}

std::optional<int> parseSimOptions(int argc, const char* const* argv, SimOptions& options,
                                   std::string& message, const SimProgram& program) {
    CLI::App app{"Runs the game headless: scripted input, a fixed 60 frames a second, a JSON-lines "
                 "trace.",
                 "kuri-sim"};
    std::string date;
    std::string seed;
    // Each option with what it accepts, for the message when it is given empty.
    struct Accepts {
        // Both pointers refer to things that outlive the list: the option belongs to `app`, and
        // the text is a local of parseSimOptions or a field of `options`.
        CLI::Option* option;
        const std::string* value;
        const char* what;
    };
    std::vector<Accepts> accepts;
    // Registers a text option and notes what it accepts for the empty-value check after parsing.
    // The option is returned so that callers can set its type name or later ask whether it was
    // given.
    auto add = [&](const char* name, std::string& value, const char* help, const char* what) {
        CLI::Option* option = app.add_option(name, value, help);
        accepts.push_back({option, &value, what});
        return option;
    };
    // Set before parsing, because CLI11 leaves the variable alone when the option is absent.
    options.resources = defaultResourceDir();
    add("--resources", options.resources,
        "resource root (default: the installed tree, or this build's)", "a folder");
    add("--store", options.store, "settings store file (default: a fresh temporary one)", "a file");
    add("--date", date, "device clock at start: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, local time",
        "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS");
    auto* seedOption = add("--seed", seed, "seed of the random source (default: from the clock)",
                           "a number from 0 to 18446744073709551615");
    add("--trace", options.trace, "write the trace as JSON lines to FILE, - for stdout",
        "a file, or - for standard output");
    add("--start", options.start, "make SCREEN current after launch", "a screen name");
    add("--record", options.record, "write every input as a replayable script", "a file");
    std::vector<std::string> sets;
    // Each --set takes exactly one value, so in "--set a=1 run.txt" the second word is still the
    // script. Repeats are all kept, in order. It bypasses `add`, and an empty value is refused
    // later for having no "=".
    app.add_option("--set", sets,
                   "write a stored setting before launch: an integer or true/false (repeatable)")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
    add("--web-base", options.webBase,
        "base of the banner and app-list pages (default: the pages shipped in the resource tree)",
        "an http, https or file URL")
        ->type_name("URL");
    std::string window;
    add("--window", window,
        "the window's size in pixels the game is told, which picks its pictures' density "
        "(default 640x960; screenshots stay 640 x 960)",
        "WxH, two whole numbers of pixels")
        ->type_name("WxH");
    // Held as text so that the conversion and its message are made below instead of by CLI11.
    std::string budget;
    auto* budgetOption =
        add("--frame-budget", budget,
            "fail when a frame's own work takes longer than MS milliseconds of wall time",
            "a whole number of milliseconds, 1 or more")
            ->type_name("MS");
    add("script", options.script, "script file, - for standard input",
        "a file, or - for standard input");

    try {
        // The help request derives from ParseError in CLI11, so its handler has to stand first;
        // otherwise --help would end as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // It may repeat the bad argument: a short, escaped piece of it.
        message = escapedInput(e.what(), 200);
        return 2;
    }
    for (const Accepts& a : accepts) {
        // The count separates an option given as empty from one left out. Without it, --store ""
        // would pass for no --store and quietly use a temporary file.
        if (a.option->count() > 0 && a.value->empty()) {
            std::string name = a.option->get_name();
            message = (name.starts_with("-") ? name : "the " + name) +
                      ": an empty value; expected " + a.what;
            return 2;
        }
    }
    // The check needs both a requested screen and a list to compare it with; with no list, any
    // name passes.
    if (!options.start.empty() && !program.screens.empty() &&
        std::find(program.screens.begin(), program.screens.end(), options.start) ==
            program.screens.end()) {
        message = "--start: no screen named " + quotedInput(options.start) +
                  "; the screens are: " + joined(program.screens);
        return 2;
    }
    std::error_code ec;
    // The error code overload keeps an unreadable path from throwing; such a path counts as a
    // missing file. The first missing file ends the check and is the one named.
    for (const std::string& file : program.requiredResources) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(options.resources) / file,
                                              ec)) {
            message = "--resources: " + quotedInput(options.resources, 80) +
                      " does not hold the game's resources (no " + file + ")";
            return 2;
        }
    }
    if (!options.store.empty()) {
        struct stat st {};
        // A failing stat, as for a file that does not exist yet, is let through. Because stat
        // follows links, a link to a regular file is accepted.
        if (::stat(options.store.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            message = "--store: " + quotedInput(options.store, 80) + " is " +
                      (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
                      "; expected a settings file (made when missing)";
            return 2;
        }
    }

    for (const std::string& text : sets) {
        auto setting = parseStoredSetting(text);
        if (!setting) {
            message = "--set: not KEY=VALUE with an integer or true/false: " + quotedInput(text);
            return 2;
        }
        // Checked here so that an overlong key ends as a usage error before the run starts.
        if (!SettingsStore::canHold(setting->key)) {
            message = "--set: a key of " + std::to_string(setting->key.size()) +
                      " bytes; the store holds keys of at most " +
                      std::to_string(SettingsStore::kMaxKeyBytes) + " bytes";
            return 2;
        }
        options.settings.push_back(*setting);
    }
    if (!window.empty()) {
        auto size = parseWindowSize(window);
        if (!size) {
            message =
                "--window: not WxH with two whole numbers from 1 to 16384: " + quotedInput(window);
            return 2;
        }
        options.windowWidth = size->first;
        options.windowHeight = size->second;
    }
    if (budgetOption->count() > 0) {
        const char* end = budget.data() + budget.size();
        // 0 parses as a number but is refused, since in the options it means no limit at all.
        auto [ptr, ec] = std::from_chars(budget.data(), end, options.frameBudgetMs);
        if (ec != std::errc() || ptr != end || options.frameBudgetMs < 1) {
            message = "--frame-budget: not a whole number of milliseconds, 1 or more: " +
                      quotedInput(budget);
            return 2;
        }
    }
    if (!options.webBase.empty() && !isUsableBaseUrl(options.webBase)) {
        message = "--web-base: not an http, https or file URL without query: " +
                  quotedInput(options.webBase, 80);
        return 2;
    }

    // Read once, so the default date and the default seed come from the same instant.
    auto now = std::chrono::system_clock::now();
    if (date.empty()) {
        options.startTime = std::chrono::system_clock::to_time_t(now);
    } else if (auto t = parseLocalDateTime(date)) {
        options.startTime = *t;
    } else {
        message = "--date: not a date: " + quotedInput(date) +
                  "; expected YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (a day that exists)";
        return 2;
    }
    // Nanoseconds rather than seconds, so that runs started within the same second normally get
    // different seeds.
    if (seedOption->count() == 0) {
        options.seed = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count());
    } else {
        const char* end = seed.data() + seed.size();
        // The unsigned 64-bit target makes from_chars refuse a minus sign as well as anything
        // above 18446744073709551615.
        auto [ptr, ec] = std::from_chars(seed.data(), end, options.seed);
        if (seed.empty() || ec != std::errc() || ptr != end) {
            message = "--seed: not a number: " + quotedInput(seed) +
                      "; expected a number from 0 to 18446744073709551615";
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace engine::headless
