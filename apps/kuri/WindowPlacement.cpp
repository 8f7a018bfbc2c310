/*
 * Keeps the window's place and size in a small text file of "key value" lines and fits it to the
 * displays present. The path comes from the environment values, reading returns either a complete
 * placement or nothing, and writing goes through a temporary file. A placement that was read may
 * describe a display that is gone, so clampToDisplays() moves and shrinks it before use.
 */
#include "apps/kuri/WindowPlacement.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace kuri {
namespace {

constexpr const char* kFileName = "window.conf";
// A placement file is a handful of short lines; anything bigger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;

// The whole text must be one int: "12px" leaves ptr short of the end, and a value out of range
// sets ec.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The shared area in square units. Sums are made in long long because x + width, with values from
// a file, could overflow an int.
long long overlap(const WindowPlacement& w, const DisplayArea& d) {
    const long long left = std::max(w.x, d.x), top = std::max(w.y, d.y);
    const long long right = std::min<long long>(static_cast<long long>(w.x) + w.width,
                                                static_cast<long long>(d.x) + d.width);
    const long long bottom = std::min<long long>(static_cast<long long>(w.y) + w.height,
                                                 static_cast<long long>(d.y) + d.height);
    // Needed before multiplying: a window apart from the display in both directions has two
    // negative sides, whose product would look like a real area.
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

} // namespace

std::string windowPlacementPath(const char* xdgConfigHome, const char* home) {
    namespace fs = std::filesystem;
    // A relative or empty value is passed over for the next choice; with neither usable the path
    // is empty.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return (fs::path(xdgConfigHome) / "kuri" / kFileName).string();
    if (home && home[0] == '/') return (fs::path(home) / ".config" / "kuri" / kFileName).string();
    return {};
}

std::optional<WindowPlacement> readWindowPlacement(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file also ends here, as file_size() then sets ec.
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(path);
    if (!in) return std::nullopt;
    WindowPlacement p;
    // Separate flags, because 0 is a valid x or y and cannot stand for "not given". fullscreen has
    // none, so a file without it is still accepted.
    bool hasX = false, hasY = false, hasWidth = false, hasHeight = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key)) continue;
        // Exactly one value per key; a line such as "x 1 2" rejects the whole file.
        if (!(words >> value) || (words >> extra)) return std::nullopt;
        int n = 0;
        // Unknown keys skip the number check and are ignored, though they too must have one value.
        if (key == "x" || key == "y" || key == "width" || key == "height" || key == "fullscreen") {
            if (!parseInt(value, n)) return std::nullopt;
        }
        if (key == "x") {
            p.x = n;
            hasX = true;
        } else if (key == "y") {
            p.y = n;
            hasY = true;
        } else if (key == "width") {
            p.width = n;
            hasWidth = true;
        } else if (key == "height") {
            p.height = n;
            hasHeight = true;
        } else if (key == "fullscreen") {
            p.fullscreen = n != 0;
        }
    }
    if (in.bad() || !hasX || !hasY || !hasWidth || !hasHeight) return std::nullopt;
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    return p;
}

bool writeWindowPlacement(const std::string& path, const WindowPlacement& p, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot make " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // In the same folder as the target, so the rename stays within one file system; the process id
    // keeps two processes off the same temporary file.
    const std::string temp = path + ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "x " << p.x << "\ny " << p.y << "\nwidth " << p.width << "\nheight " << p.height
            << "\nfullscreen " << (p.fullscreen ? 1 : 0) << "\n";
        // Closed before the test, since buffered text may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            fs::remove(temp, ec);
            return false;
        }
    }
    // Replaces the old file in one step, so a reader finds either the old placement or the new
    // one, not half of it.
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot put " + path + " in place: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

WindowPlacement clampToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays,
                                int minWidth, int minHeight) {
    if (displays.empty()) return p;
    const DisplayArea* best = &displays.front();
    long long bestArea = 0;
    // The display sharing the most area wins and a tie keeps the earlier one. A window that
    // touches none stays with the first display.
    for (const DisplayArea& d : displays)
        if (long long area = overlap(p, d); area > bestArea) {
            bestArea = area;
            best = &d;
        }
    const DisplayArea& d = *best;
    // The minimum is applied last, so it wins even on a display smaller than it.
    p.width = std::max(minWidth, std::min(p.width, d.width));
    p.height = std::max(minHeight, std::min(p.height, d.height));
    // Inside the display; a window larger than it keeps its top-left corner on it.
    p.x = std::max(d.x, std::min(p.x, d.x + d.width - p.width));
    // On a display at y 0 and 1080 high, a window 600 high at 700 moves up to 480. One 1200 high
    // gives -120, which the outer max raises to 0.
    p.y = std::max(d.y, std::min(p.y, d.y + d.height - p.height));
    return p;
}

} // namespace kuri
