#pragma once

// Helpers of the result scenarios: the sequence's timings, what a trace says
// about sounds, host calls and stored values, and the result screens' nodes
// in a tree dump.

#include "SimRun.h"

#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace results {

using nlohmann::json;

// Frames after a result screen's entry transition has finished (the
// transition itself takes 30 frames from the screen's "scene" event).
inline constexpr int64_t kTransition = 30;
// The opening: six shakes of 0.1 s up and down, the split, the plate's
// bounce, a second's rest and the drop; 12 frames later with the flash.
inline constexpr int64_t kSplit = 72;
inline constexpr int64_t kFall = 174;
inline constexpr int64_t kLeave0 = 216;
inline constexpr int64_t kFlashDelay = 12;
// The plates: one every 0.4 s; the summary follows at 2.7 s.
inline constexpr int64_t kPlateEvery = 24;
inline constexpr int64_t kLeave1 = 162;
// The summary: landing at 0.6 s, buttons and labels at 0.9 s, the retry
// button in place (new-entry popup or review prompt) at 1.6 s.
inline constexpr int64_t kLand = 36;
inline constexpr int64_t kMoney = 54;
inline constexpr int64_t kDidBtn = 96;

/// kuri-sim options with `start`, the date and seed, and each --set.
inline std::vector<std::string> options(const std::string& start,
                                        const std::vector<std::string>& sets = {}, int seed = 1) {
    std::vector<std::string> o{"--start",    start,    "--date",
                               "2027-03-01", "--seed", std::to_string(seed)};
    for (const std::string& s : sets) {
        o.push_back("--set");
        o.push_back(s);
    }
    return o;
}

inline std::vector<int64_t> sounds(const SimRun& r, const std::string& file) {
    return r.framesOf("sound", "file", file);
}
inline std::vector<int64_t> hosts(const SimRun& r, const std::string& method) {
    return r.framesOf("host", "method", method);
}
inline std::vector<int64_t> logs(const SimRun& r, const std::string& text) {
    return r.framesOf("log", "text", text);
}
/// The frames of `all` before `limit`.
inline std::vector<int64_t> before(std::vector<int64_t> all, int64_t limit) {
    std::erase_if(all, [limit](int64_t f) { return f >= limit; });
    return all;
}
/// The last frame the run stepped.
inline int64_t lastFrame(const SimRun& r) {
    return r.events.empty() ? 0 : r.events.back().value("f", int64_t{0});
}

/// The frame a screen was made current (its "scene" event), -1 if never.
inline int64_t sceneAt(const SimRun& r, const std::string& name) {
    std::vector<int64_t> f = r.framesOf("scene", "name", name);
    return f.empty() ? -1 : f.front();
}

/// The store writes the game made: from its launch on, which first stores
/// "should_news_count" (the --set writes come before it).
inline std::vector<json> gameStores(const SimRun& r) {
    std::vector<json> out;
    bool launched = false;
    for (const auto& e : r.of("store")) {
        if (e.value("key", "") == "should_news_count") launched = true;
        if (launched) out.push_back(e);
    }
    return out;
}
/// Every write of `key` by the game, as (frame, value).
inline std::vector<std::pair<int64_t, json>> stores(const SimRun& r, const std::string& key) {
    std::vector<std::pair<int64_t, json>> out;
    for (const auto& e : gameStores(r))
        if (e.value("key", "") == key) out.emplace_back(e["f"].get<int64_t>(), e["value"]);
    return out;
}
/// The keys starting with `prefix` the game wrote, in order, with values.
inline std::vector<std::pair<std::string, json>> storesStarting(const SimRun& r,
                                                                const std::string& prefix) {
    std::vector<std::pair<std::string, json>> out;
    for (const auto& e : gameStores(r)) {
        std::string key = e.value("key", "");
        if (key.rfind(prefix, 0) == 0) out.emplace_back(key, e["value"]);
    }
    return out;
}
/// The arguments of every call of `method`.
inline std::vector<json> hostArgs(const SimRun& r, const std::string& method) {
    std::vector<json> out;
    for (const auto& e : r.of("host"))
        if (e.value("method", "") == method) out.push_back(e["args"]);
    return out;
}
/// The labels of every analytics event of `category`.
inline std::vector<std::string> events(const SimRun& r, const std::string& category) {
    std::vector<std::string> out;
    for (const auto& args : hostArgs(r, "setupEvent"))
        if (args[0] == category && args[1] == "Clicked") out.push_back(args[2]);
    return out;
}

// --- tree dumps ----------------------------------------------------------------------

/// The first node of `type` below `node`, or nullptr.
inline const json* ofType(const json& node, const std::string& type) {
    auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (const auto& c : *children) {
        if (c.value("type", "") == type) return &c;
        if (const json* below = ofType(c, type)) return below;
    }
    return nullptr;
}
/// Every picture path shown below `node`.
inline void textures(const json& node, std::vector<std::string>& out) {
    if (node.contains("texture") && node["texture"].is_string()) out.push_back(node["texture"]);
    if (node.contains("children"))
        for (const auto& c : node["children"])
            textures(c, out);
}
inline bool shows(const json& node, const std::string& part) {
    std::vector<std::string> all;
    textures(node, all);
    for (const auto& t : all)
        if (t.find(part) != std::string::npos) return true;
    return false;
}
/// Every label text below `node`, in tree order.
inline void texts(const json& node, std::vector<std::string>& out) {
    if (node.value("type", "") == "Label") out.push_back(node.value("text", ""));
    if (node.contains("children"))
        for (const auto& c : node["children"])
            texts(c, out);
}

/// The names of the entries of a shipped catalogue, in file order.
inline std::vector<std::string> catalogueNames(const std::string& file) {
    std::ifstream in(std::string(KURI_RESOURCE_DIR) + "/data/" + file);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    std::regex name(R"(<key>name</key>\s*<string>([^<]*)</string>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator();
         ++it)
        names.push_back((*it)[1]);
    return names;
}

} // namespace results
