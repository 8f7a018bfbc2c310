/*
 * Registers itself as the engine's log observer for as long as it lives and keeps the text of the
 * lines whose tag equals its own.
 */
#pragma once

#include "engine/platform/Log.h"

#include <string>
#include <vector>

/// Collects the log lines of one tag while it lives (and keeps them off
/// standard error).
class LogCapture {
public:
    explicit LogCapture(std::string tag) : tag_(std::move(tag)) {
        engine::setLogEcho(false);
        engine::setLogObserver(&LogCapture::observe, this);
    }
    ~LogCapture() {
        engine::setLogObserver(nullptr, nullptr);
        engine::setLogEcho(true);
    }
    // The observer holds a raw pointer to this object, so a copy would not be the one that
    // receives lines; the destructor unregisters before lines_ goes.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    static void observe(std::string_view tag, std::string_view text, void* self) {
        auto* capture = static_cast<LogCapture*>(self);
        if (tag == capture->tag_) capture->lines_.emplace_back(text);
    }

    std::string tag_;
    std::vector<std::string> lines_;
};
