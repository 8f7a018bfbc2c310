/*
 * Turns engine events into one-line JSON objects and hands them to the one installed sink. A typed
 * event function returns at once when there is no sink; otherwise it starts the event with
 * header(), adds its own fields and passes it to emit(). The sink and the frame number are plain
 * globals, so changing them must not overlap with tracing on another thread.
 */
#include "engine/platform/Trace.h"

#include <nlohmann/json.hpp>

namespace engine::trace {
namespace {

Sink* gSink = nullptr;
int64_t gFrame = 0;

// Uses gSink unchecked, so callers test it first. Invalid UTF-8 in a text becomes U+FFFD here,
// where the library's default would throw.
void emit(nlohmann::ordered_json& event) {
    gSink->writeLine(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The ordered type keeps insertion order, so "f" and "ev" lead the line.
nlohmann::ordered_json header(std::string_view ev) {
    nlohmann::ordered_json event;
    event["f"] = gFrame;
    event["ev"] = ev;
    return event;
}

} // namespace

void setSink(Sink* sink) {
    gSink = sink;
}
bool enabled() {
    return gSink != nullptr;
}
void setFrame(int64_t frame) {
    gFrame = frame;
}
int64_t frame() {
    return gFrame;
}

void log(std::string_view tag, std::string_view text) {
    if (!gSink) return;
    auto event = header("log");
    event["tag"] = tag;
    event["text"] = text;
    emit(event);
}

void scene(std::string_view name, std::string_view via) {
    if (!gSink) return;
    auto event = header("scene");
    event["name"] = name;
    event["via"] = via;
    emit(event);
}

void sound(std::string_view file) {
    if (!gSink) return;
    auto event = header("sound");
    event["file"] = file;
    emit(event);
}

void host(std::string_view method, std::string_view signature, const std::vector<HostArg>& args) {
    if (!gSink) return;
    auto event = header("host");
    event["method"] = method;
    event["sig"] = signature;
    // Made an array explicitly, so that a call without arguments writes [] and not null.
    auto list = nlohmann::ordered_json::array();
    for (const auto& arg : args)
        std::visit([&](const auto& value) { list.push_back(value); }, arg);
    event["args"] = std::move(list);
    emit(event);
}

namespace {
// A stored value's event: {"f":N,"ev":<ev>,"key":K,"value":V}.
template <class Value> void keyValue(const char* ev, std::string_view key, Value value) {
    if (!gSink) return;
    auto event = header(ev);
    event["key"] = key;
    event["value"] = value;
    emit(event);
}
} // namespace

void store(std::string_view key, bool value) {
    keyValue("store", key, value);
}
void store(std::string_view key, int32_t value) {
    keyValue("store", key, value);
}
void durable(std::string_view key, bool value) {
    keyValue("durable", key, value);
}
void durable(std::string_view key, int32_t value) {
    keyValue("durable", key, value);
}

void raw(std::string_view ev, std::string_view key, std::string_view json) {
    if (!gSink) return;
    // Joined by hand so that `json` goes in verbatim, unparsed: it must be one valid value without
    // a newline. Frame 7, "a", "b" and [1] give {"f":7,"ev":"a","b":[1]}.
    std::string line = "{\"f\":" + std::to_string(gFrame) + ",\"ev\":" + nlohmann::json(ev).dump() +
                       "," + nlohmann::json(key).dump() + ":";
    line.append(json);
    line.push_back('}');
    gSink->writeLine(line);
}

} // namespace engine::trace
