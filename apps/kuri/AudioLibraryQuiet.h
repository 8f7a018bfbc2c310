#pragma once

namespace kuri {

/// Stops the ALSA library from printing its own errors on standard error
/// (a machine without a sound card gets pages of them while SDL looks for
/// a device); the game's one line about missing sound says enough. Does
/// nothing when the library is not installed. Call before audio opens.
void quietAudioLibraryErrors();

} // namespace kuri
