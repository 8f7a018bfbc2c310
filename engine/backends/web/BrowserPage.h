#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::web {

/// What the game asks of the page around it (its script, kuri-page.js).
/// Frame-loop thread only: the page's own thread.
namespace page {

/// A short notice over the game; a lasting one stays until another
/// lasting one replaces it.
void showNotice(std::string_view text, bool lasting = false);
/// Opens an http(s) link in a new tab and says so.
void openInNewTab(const std::string& url);
/// Shares `text` through the system share sheet, or copies it and says so.
void share(const std::string& text);
/// Hands the PNG at `path` to the page, which logs it as a data URL named
/// `name`.
void screenshotWritten(const std::string& name, const std::string& path);
/// The page may now send input: the game runs frames.
void gameStarted();
/// The first frame is on the screen (logged once per load with its time).
void firstFramePresented();
/// Frame `frame` was presented `lateMs` after it fell due (the page may
/// keep these, for benchmarks).
void framePresented(int64_t frame, double lateMs);
/// The `count` frames from `first` on were slept through: they would have
/// changed nothing, so none was run or asked of the browser.
void framesSkipped(int64_t first, int64_t count);
/// A script run ended with `status`; the page makes the store durable,
/// then logs the status.
void scriptFinished(int status);
/// True when the page asked for a script run.
bool isScriptMode();

} // namespace page
} // namespace engine::web
