#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

/// The first node named `name` below `node` of a `tree` event (depth
/// first), or nullptr.
inline const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
    auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (const auto& c : *children) {
        if (c.value("name", "") == name) return &c;
        if (const nlohmann::json* below = findNamed(c, name)) return below;
    }
    return nullptr;
}

/// One run of kuri-sim on a script, with its trace read back.
struct SimRun {
    int status = -1;
    std::vector<nlohmann::json> events;
    std::string trace; // raw lines

    /// Events of kind `ev` (and, when given, with `key` equal to `value`).
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }

    /// Frames of the events of kind `ev` whose `key` is `value` (an event
    /// without `key` never matches).
    std::vector<int64_t> framesOf(const std::string& ev, const std::string& key,
                                  const nlohmann::json& value) const {
        std::vector<int64_t> out;
        for (const auto& e : of(ev))
            if (e.contains(key) && e[key] == value) out.push_back(e["f"].get<int64_t>());
        return out;
    }

    /// Every settings write of `key`, as (frame, value).
    std::vector<std::pair<int64_t, nlohmann::json>> storeWrites(const std::string& key) const {
        std::vector<std::pair<int64_t, nlohmann::json>> out;
        for (const auto& e : of("store"))
            if (e.contains("key") && e["key"] == key)
                out.emplace_back(e["f"].get<int64_t>(), e["value"]);
        return out;
    }

    /// Runs kuri-sim with `options` (each one argument) on `script`.
    static SimRun run(const std::string& script, std::vector<std::string> options = {}) {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("kuri-scenario-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(counter()++));
        fs::create_directories(dir);
        fs::path scriptFile = dir / "script.txt", traceFile = dir / "trace.jsonl";
        std::ofstream(scriptFile) << script;
        std::string cmd = std::string("'") + KURI_SIM + "' --trace '" + traceFile.string() + "'";
        for (const auto& o : options)
            cmd += " '" + o + "'";
        cmd += " '" + scriptFile.string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
        SimRun r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            r.trace += line + "\n";
            r.events.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        fs::remove_all(dir);
        return r;
    }

private:
    // Atomic: runs may start on several threads at once, and two runs must
    // never share a folder.
    static std::atomic<int>& counter() {
        static std::atomic<int> n{0};
        return n;
    }
};
