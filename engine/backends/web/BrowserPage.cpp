/*
 * Passes the game's events and requests to functions of the page's Module.kuri object and reads
 * its scriptMode flag back. Each public function reduces its arguments to pointers and numbers for
 * an EM_JS function, whose JavaScript body runs before the call returns. No state is kept here,
 * but Module.kuri has to exist before the first call.
 */
#include "engine/backends/web/BrowserPage.h"

#include <emscripten.h>

namespace engine::web::page {
namespace {

// clang-format off: the bodies are JavaScript.
EM_JS(void, kuri_page_notice, (const char* text, int length, int lasting),
      { Module.kuri.notice(UTF8ToString(text, length), !!lasting); });
EM_JS(void, kuri_page_open, (const char* url), { Module.kuri.openUrl(UTF8ToString(url)); });
EM_JS(void, kuri_page_share, (const char* text), { Module.kuri.share(UTF8ToString(text)); });
EM_JS(void, kuri_page_screenshot, (const char* name, const char* path),
      { Module.kuri.screenshot(UTF8ToString(name), UTF8ToString(path)); });
EM_JS(void, kuri_page_started, (), { Module.kuri.started(); });
EM_JS(void, kuri_page_first_frame, (), { Module.kuri.firstFrame(); });
EM_JS(void, kuri_page_presented, (double frame, double lateMs),
      { Module.kuri.presented(frame, lateMs); });
EM_JS(void, kuri_page_skipped, (double first, double count),
      { Module.kuri.skipped(first, count); });
EM_JS(void, kuri_page_finished, (int status), { Module.kuri.finished(status); });
// A scriptMode that was never set counts as 0 as well.
EM_JS(int, kuri_page_script_mode, (), { return Module.kuri.scriptMode ? 1 : 0; });

// clang-format on

} // namespace

void showNotice(std::string_view text, bool lasting) {
    // A string_view need not end in a zero byte, so the length goes along with the pointer.
    kuri_page_notice(text.data(), static_cast<int>(text.size()), lasting ? 1 : 0);
}
void openInNewTab(const std::string& url) {
    kuri_page_open(url.c_str());
}
void share(const std::string& text) {
    kuri_page_share(text.c_str());
}
void screenshotWritten(const std::string& name, const std::string& path) {
    // Both strings are decoded into JavaScript ones during the call, so the page never holds these
    // pointers.
    kuri_page_screenshot(name.c_str(), path.c_str());
}
void gameStarted() {
    kuri_page_started();
}
void firstFramePresented() {
    kuri_page_first_frame();
}
void framePresented(int64_t frame, double lateMs) {
    // A JavaScript number is a double, which holds frame numbers exactly up to 2^53.
    kuri_page_presented(static_cast<double>(frame), lateMs);
}
void framesSkipped(int64_t first, int64_t count) {
    kuri_page_skipped(static_cast<double>(first), static_cast<double>(count));
}
void scriptFinished(int status) {
    kuri_page_finished(status);
}
bool isScriptMode() {
    return kuri_page_script_mode() != 0;
}

} // namespace engine::web::page
