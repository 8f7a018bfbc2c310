#pragma once

// Helpers of the title, splash and help scenarios: what a trace says about
// screens, sounds, host calls and stored values, and where the title's
// buttons are in a tree dump.

#include "SimRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace title {

using nlohmann::json;

// Frames of the launch flow, from frame 0 (the splash on stage).
/// The splash asks for the title after 0.05 s.
inline constexpr int64_t kTitleRequested = 3;
/// The title's fade ends 0.5 s later: the title has appeared.
inline constexpr int64_t kTitleAppeared = kTitleRequested + 30;
/// A later launch's buttons take presses once the stamp has ended, 1.2 s
/// after the title has appeared.
inline constexpr int64_t kEnabled = kTitleAppeared + 72;

// Centres of the title's buttons (design points, origin bottom-left).
inline constexpr float kNormalX = 79.5f, kLargeX = 238.5f, kStartY = 227.5f;
inline constexpr float kVolumeX = 296, kVolumeY = 411;
inline constexpr float kCollectionX = 254.5f, kCollectionY = 54.5f;
inline constexpr float kAppliX = 63.5f, kAppliY = 50.5f;

/// The stored progress of a player past the first launch (the help screen
/// has been shown once), so launches land the title's buttons.
inline const std::vector<std::string> kLaunched = {"--set", "init=true"};

/// A path for a settings store of its own (nothing there yet), for a run
/// that stores what a later run reads.
inline std::string storePath(const std::string& name) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kuri-title-" + name + "-" + std::to_string(::getpid()) + ".sqlite"))
                           .string();
    std::filesystem::remove(path);
    return path;
}

/// kuri-sim options for a launch after the first one (a fresh store unless
/// `store` is named).
inline std::vector<std::string> laterLaunch(const std::string& store = "") {
    std::vector<std::string> options = {"--date", "2027-03-01", "--seed", "1"};
    options.insert(options.end(), kLaunched.begin(), kLaunched.end());
    if (!store.empty()) options.insert(options.end(), {"--store", store});
    return options;
}

/// Script lines that advance `n` frames (none for 0).
inline std::string frames(int64_t n) {
    return n > 0 ? "frames " + std::to_string(n) + "\n" : std::string();
}

/// A tap whose touch goes down in frame `frame` (the script has run
/// `frame - 1` frames so far): "frames" up to it, then the tap.
inline std::string tapAt(int64_t now, int64_t frame, float x, float y) {
    return frames(frame - 1 - now) + "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// --- the trace ---------------------------------------------------------------------

inline std::vector<int64_t> soundFrames(const SimRun& r, const std::string& file) {
    return r.framesOf("sound", "file", file);
}
inline std::vector<int64_t> logFrames(const SimRun& r, const std::string& text) {
    return r.framesOf("log", "text", text);
}
inline std::vector<int64_t> sceneFrames(const SimRun& r, const std::string& name) {
    return r.framesOf("scene", "name", name);
}
inline std::vector<int64_t> hostFrames(const SimRun& r, const std::string& method) {
    return r.framesOf("host", "method", method);
}

/// Frames of the analytics click events of category "KuriTop" with `label`.
inline std::vector<int64_t> clickFrames(const SimRun& r, const std::string& label) {
    std::vector<int64_t> out;
    for (const auto& e : r.of("host"))
        if (e["method"] == "setupEvent" && e["args"] == json::array({"KuriTop", "Clicked", label}))
            out.push_back(e["f"].get<int64_t>());
    return out;
}

/// The store writes of `key`, as (frame, value).
inline std::vector<std::pair<int64_t, json>> storeWrites(const SimRun& r, const std::string& key) {
    return r.storeWrites(key);
}

// --- tree dumps ----------------------------------------------------------------------

inline std::string textureOf(const json& node) {
    auto it = node.find("texture");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The first node (in drawing order) whose picture path contains `part`.
inline const json* spriteWith(const json& node, const std::string& part) {
    if (textureOf(node).find(part) != std::string::npos) return &node;
    for (const auto& c : node["children"])
        if (const json* found = spriteWith(c, part)) return found;
    return nullptr;
}

/// The first button whose normal picture's path contains `part`.
inline const json* buttonWith(const json& node, const std::string& part) {
    if (node["type"] == "ButtonEx" && !node["children"].empty() &&
        textureOf(node["children"][0]).find(part) != std::string::npos)
        return &node;
    for (const auto& c : node["children"])
        if (const json* found = buttonWith(c, part)) return found;
    return nullptr;
}

/// The first node the game named `name`.
inline const json* named(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    for (const auto& c : node["children"])
        if (const json* found = named(c, name)) return found;
    return nullptr;
}

/// Whether a node of `type` is in the tree.
inline bool holds(const json& node, const std::string& type) {
    if (node["type"] == type) return true;
    for (const auto& c : node["children"])
        if (holds(c, type)) return true;
    return false;
}

/// The root of every `tree` event of the run, in order.
inline std::vector<json> trees(const SimRun& r) {
    std::vector<json> out;
    for (const auto& t : r.of("tree"))
        out.push_back(t["root"]);
    return out;
}

} // namespace title
