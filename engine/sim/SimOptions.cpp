#include "engine/sim/SimOptions.h"

#include "engine/files/ResourceRoot.h"
#include "engine/web/BaseUrl.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace engine::headless {
namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool readNumber(std::string_view text, size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    for (size_t i = pos; i < pos + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    return ec == std::errc() && end == text.data() + pos + digits;
}

} // namespace

std::optional<std::time_t> parseLocalDateTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!readNumber(text, 0, 4, year) || text[4] != '-' || !readNumber(text, 5, 2, month) ||
        text[7] != '-' || !readNumber(text, 8, 2, day))
        return std::nullopt;
    if (text.size() == 19 &&
        (text[10] != 'T' || !readNumber(text, 11, 2, hour) || text[13] != ':' ||
         !readNumber(text, 14, 2, minute) || text[16] != ':' || !readNumber(text, 17, 2, second)))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls impossible dates over (February 30 becomes March 2);
    // the day must survive unchanged. The hour may move only across a
    // daylight-saving gap, which is still a valid request.
    if (tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day)
        return std::nullopt;
    return t;
}

std::optional<SimOptions::StoredSetting> parseStoredSetting(std::string_view text) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    SimOptions::StoredSetting s;
    s.key = std::string(text.substr(0, eq));
    std::string_view value = text.substr(eq + 1);
    if (value == "true" || value == "false") {
        s.isBool = true;
        s.value = value == "true" ? 1 : 0;
        return s;
    }
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, s.value);
    if (value.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return s;
}

std::string defaultResourceDir() {
    return engine::defaultResourceRoot();
}

std::optional<int> parseSimOptions(int argc, const char* const* argv, SimOptions& options,
                                   std::string& message) {
    CLI::App app{"Runs the game headless: scripted input, a fixed 60 frames a second, a JSON-lines "
                 "trace.",
                 "kuri-sim"};
    std::string date;
    std::string seed;
    options.resources = defaultResourceDir();
    app.add_option("--resources", options.resources,
                   "resource root (default: the installed tree, or this build's)");
    app.add_option("--store", options.store,
                   "settings store file (default: a fresh temporary one)");
    app.add_option("--date", date,
                   "device clock at start: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, local time");
    auto* seedOption =
        app.add_option("--seed", seed, "seed of the random source (default: from the clock)");
    app.add_option("--trace", options.trace, "write the trace as JSON lines to FILE, - for stdout");
    app.add_option("--start", options.start, "make SCREEN current after launch");
    app.add_option("--record", options.record, "write every input as a replayable script");
    std::vector<std::string> sets;
    app.add_option("--set", sets,
                   "write a stored setting before launch: an integer or true/false (repeatable)")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
    app.add_option("--web-base", options.webBase,
                   "base of the banner and app-list pages (default: the pages shipped in the "
                   "resource tree)")
        ->type_name("URL");
    app.add_option("script", options.script, "script file, - for standard input");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return 2;
    }

    for (const std::string& text : sets) {
        auto setting = parseStoredSetting(text);
        if (!setting) {
            message = "--set: not KEY=VALUE with an integer or true/false: " + text;
            return 2;
        }
        options.settings.push_back(*setting);
    }
    if (!options.webBase.empty() && !isUsableBaseUrl(options.webBase)) {
        message = "--web-base: not an http, https or file URL without query: " + options.webBase;
        return 2;
    }

    auto now = std::chrono::system_clock::now();
    if (date.empty()) {
        options.startTime = std::chrono::system_clock::to_time_t(now);
    } else if (auto t = parseLocalDateTime(date)) {
        options.startTime = *t;
    } else {
        message = "--date: not a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS): " + date;
        return 2;
    }
    if (seedOption->count() == 0) {
        options.seed = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count());
    } else {
        const char* end = seed.data() + seed.size();
        auto [ptr, ec] = std::from_chars(seed.data(), end, options.seed);
        if (seed.empty() || ec != std::errc() || ptr != end) {
            message = "--seed: not a number from 0 to 18446744073709551615: " + seed;
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace engine::headless
