// Feeds arbitrary bytes to the property-list reader. Besides not crashing,
// the reader must keep its promises: at most one log line per input, a log
// line whenever the result is null, and no container nested deeper than the
// limit.

#include "engine/files/PlistReader.h"
#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

int gLines = 0;

void countLine(std::string_view, std::string_view, void*) {
    ++gLines;
}

// Visits every accessor; answers the deepest container nesting seen.
int walk(const engine::Value& v) {
    (void)v.asBool();
    (void)v.asInt32();
    (void)v.asReal();
    (void)v.asString().size();
    int deepest = 0;
    if (v.isArray()) {
        for (size_t i = 0; i < v.size(); ++i) {
            int d = walk(v[i]) + 1;
            deepest = d > deepest ? d : deepest;
        }
        if (deepest == 0) deepest = 1;
    } else if (v.isDictionary()) {
        for (const auto& [key, element] : v.asDictionary()) {
            if (&v[key] != &element) __builtin_trap();
            int d = walk(element) + 1;
            deepest = d > deepest ? d : deepest;
        }
        if (deepest == 0) deepest = 1;
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogEcho(false);
        engine::setLogObserver(countLine, nullptr);
        return true;
    }();
    (void)quiet;
    gLines = 0;
    engine::Value v =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    if (gLines > 1) __builtin_trap();
    if (v.isNull() && gLines != 1) __builtin_trap();
    if (walk(v) > engine::kPlistMaxDepth) __builtin_trap();
    return 0;
}
