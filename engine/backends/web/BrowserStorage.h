#pragma once

namespace engine {
class SettingsStore;
}

namespace engine::web {

/// The settings store's file lives in the browser's IndexedDB, behind a
/// folder that the page mounts and reads in before the program starts
/// (kuri-page.js). A value written to the file becomes durable when the
/// folder has been written back to IndexedDB.
///
/// When the page owns the store ("ready": no other tab holds it and the
/// browser keeps data), gives `store`'s frame writer that write-back as its
/// sync step, so each value counts as durable, and is traced so, only once
/// the browser says it is kept. Otherwise (another tab holds the store, or
/// the browser keeps nothing) the page plays on a copy in memory and has
/// told the player; nothing is added. Frame-loop thread only.
void syncStoreToBrowser(SettingsStore& store);

} // namespace engine::web
