#pragma once

// Helpers of the collection scenarios: a settings store holding a given
// progress, and the drawn nodes of a tree dump with where they stand.

#include "SimRun.h"
#include "engine/settings/SettingsStore.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace collection {

using nlohmann::json;

/// A settings store file holding the given integers and booleans, for
/// kuri-sim's --store; removed when it goes.
class ProgressStore {
public:
    ProgressStore(std::map<std::string, int> ints = {}, std::map<std::string, bool> bools = {}) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("kuri-collection-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter()++) + ".sqlite"))
                    .string();
        std::filesystem::remove(path_);
        engine::SettingsStore store(path_);
        for (const auto& [k, v] : ints)
            store.setInt(k, v);
        for (const auto& [k, v] : bools)
            store.setBool(k, v);
    }
    ~ProgressStore() {
        std::filesystem::remove(path_);
        std::filesystem::remove(path_ + "-journal");
    }
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;
    const std::string& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::string path_;
};

/// The intro of both screens already seen, and the given entries owned
/// ("has_collection_N" for the normal ones, "has_ura_collection_N" for the
/// hidden ones).
inline std::map<std::string, bool> introsSeen() {
    return {{"init_collection", true}, {"init_ura_collection", true}};
}
inline std::map<std::string, int> owning(const std::vector<int>& normal,
                                         const std::vector<int>& ura = {}) {
    std::map<std::string, int> out;
    for (int i : normal)
        out["has_collection_" + std::to_string(i)] = 1;
    for (int i : ura)
        out["has_ura_collection_" + std::to_string(i)] = 1;
    return out;
}

/// kuri-sim options starting `screen` on `store`.
inline std::vector<std::string> startOn(const std::string& screen, const ProgressStore& store) {
    return {"--start", screen, "--store", store.path(), "--date", "2027-03-01", "--seed", "1"};
}

/// One node of a tree dump with what a player sees of it.
struct Drawn {
    std::string type, texture, parentType;
    float x = 0, y = 0; // its anchor point on screen
    float localX = 0;   // its position in its parent
    bool shown = false; // it and every ancestor are visible
    int tag = -1, z = 0;
    bool is(const std::string& part) const { return texture.find(part) != std::string::npos; }
};

inline void flattenInto(const json& node, const std::string& parentType, bool shown,
                        std::vector<Drawn>& out) {
    Drawn d;
    d.type = node.value("type", "");
    d.parentType = parentType;
    d.texture = node.value("texture", "");
    // A button shows the picture of its normal look, its first child.
    if (d.type == "ButtonEx" && !node["children"].empty())
        d.texture = node["children"][0].value("texture", "");
    d.x = node["world"][0].get<float>();
    d.y = node["world"][1].get<float>();
    d.localX = node["pos"][0].get<float>();
    d.shown = shown && node.value("visible", false);
    d.tag = node.value("tag", -1);
    d.z = node.value("z", 0);
    out.push_back(d);
    for (const auto& c : node["children"])
        flattenInto(c, d.type, d.shown, out);
}

/// Every node of a tree event, parents before children.
inline std::vector<Drawn> drawn(const json& treeEvent) {
    std::vector<Drawn> out;
    flattenInto(treeEvent["root"], "", true, out);
    return out;
}

/// The nodes whose picture contains `part` (buttons by their normal look),
/// shown or not, in tree order.
inline std::vector<Drawn> withPicture(const std::vector<Drawn>& nodes, const std::string& part,
                                      const std::string& type = "") {
    std::vector<Drawn> out;
    for (const auto& d : nodes)
        if (d.is(part) && (type.empty() || d.type == type)) out.push_back(d);
    return out;
}

inline std::vector<Drawn> ofType(const std::vector<Drawn>& nodes, const std::string& type) {
    std::vector<Drawn> out;
    for (const auto& d : nodes)
        if (d.type == type) out.push_back(d);
    return out;
}

/// The centre of a frame (x, y, width, height from the top-left, y down) in
/// screen coordinates (origin bottom-left, y up).
struct Point {
    float x, y;
};
inline Point centreOf(float x, float y, float w, float h) {
    return {x + w / 2, 480 - y - h / 2};
}

/// Frames of every sound `file`.
inline std::vector<int64_t> soundFrames(const SimRun& r, const std::string& file) {
    return r.framesOf("sound", "file", file);
}

/// Frames of every debug log line equal to `text`.
inline std::vector<int64_t> logFrames(const SimRun& r, const std::string& text) {
    return r.framesOf("log", "text", text);
}

/// Store writes of `key`, as (frame, value dump).
inline std::vector<std::pair<int64_t, std::string>> storeWrites(const SimRun& r,
                                                                const std::string& key) {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const auto& [frame, value] : r.storeWrites(key))
        out.emplace_back(frame, value.dump());
    return out;
}

} // namespace collection
