#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::trace {

/// Receives finished trace lines (one JSON object each, no newline).
class Sink {
public:
    virtual ~Sink() = default;
    virtual void writeLine(std::string_view jsonLine) = 0;
};

/// Installs the sink that receives every event; nullptr closes the trace.
/// The sink must outlive its installation.
void setSink(Sink* sink);
bool enabled();

/// The frame number stamped on every event ("f").
void setFrame(int64_t frame);
int64_t frame();

using HostArg = std::variant<std::string, int32_t>;

void log(std::string_view tag, std::string_view text);
void scene(std::string_view name, std::string_view via);
void sound(std::string_view file);
void host(std::string_view method, std::string_view signature, const std::vector<HostArg>& args);
void store(std::string_view key, bool value);
void store(std::string_view key, int32_t value);
/// A stored value that has reached the disk ({"ev":"durable","key":..,"value":..}).
void durable(std::string_view key, bool value);
void durable(std::string_view key, int32_t value);

/// An event whose body is already JSON (for example the scene-graph dump):
/// writes {"f":N,"ev":<ev>,<key>:<json>}.
void raw(std::string_view ev, std::string_view key, std::string_view json);

} // namespace engine::trace
