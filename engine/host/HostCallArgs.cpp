/*
 * Picks arguments out of host calls, sorts calls by method name and prepares text for the log. The
 * link check takes argument 0 as text, tests it with isBrowsableUrl and prints a refused one
 * through printableForLog.
 */
#include "engine/host/HostCallArgs.h"

#include "engine/host/BrowsableUrl.h"
#include "engine/platform/Log.h"

#include <array>

namespace engine {

const std::string* textArgAt(const std::vector<HostArg>& args, size_t index) {
    // The pointer aims into `args`, so it is valid only while that vector lives unchanged.
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

const std::string* browsableUrlArg(const std::vector<HostArg>& args, const char* where) {
    const std::string* url = textArgAt(args, 0);
    if (!url) {
        logTag("host", "openUrl: no URL given");
        return nullptr;
    }
    if (!isBrowsableUrl(*url)) {
        logTag("host", "openUrl: refused %s (only http and https links open in %s)",
               printableForLog(*url).c_str(), where);
        return nullptr;
    }
    return url;
}

bool isAdOrAnalyticsCall(std::string_view method) {
    static constexpr std::array<std::string_view, 7> kQuiet = {
        "showDomobBanner",       "hideDomobBanner", "showDomobBanner2", "hideDomobBanner2",
        "showDomobInterstitial", "setupAppview",    "setupEvent"};
    for (std::string_view quiet : kQuiet)
        if (method == quiet) return true;
    return false;
}

std::string printableForLog(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // A text of 200 bytes stays whole; one of 201 becomes its first 200 plus "...".
    if (text.size() > out.size()) out += "...";
    return out;
}

} // namespace engine
