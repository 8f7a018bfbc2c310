#include "engine/backends/web/BrowserStorage.h"

#include "engine/settings/FrameSettingsWriter.h"
#include "engine/settings/SettingsStore.h"

#include <emscripten.h>
#include <functional>
#include <utility>

namespace engine::web {
namespace {

// The sync in flight: its answer comes back through kuri_web_store_synced.
std::function<void(bool)>& pending() {
    static std::function<void(bool)> done;
    return done;
}

// clang-format off: the bodies are JavaScript.
EM_JS(int, kuri_storage_owned, (),
      { return window.kuriStorage && window.kuriStorage.state == 'ready' ? 1 : 0; });
EM_JS(void, kuri_storage_sync, (),
      { window.kuriStorage.syncNow(function(ok) { Module._kuri_web_store_synced(ok ? 1 : 0); }); });
// clang-format on

} // namespace

void syncStoreToBrowser(SettingsStore& store) {
    FrameSettingsWriter* writer = store.frameWriter();
    if (!writer || !kuri_storage_owned()) return;
    writer->setSync([](std::function<void(bool)> done) {
        pending() = std::move(done);
        kuri_storage_sync();
    });
}

} // namespace engine::web

// The page's answer to a write-back, on the frame-loop thread.
extern "C" EMSCRIPTEN_KEEPALIVE void kuri_web_store_synced(int ok) {
    if (auto done = std::exchange(engine::web::pending(), {})) done(ok != 0);
}
