#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// The longest link handed to a browser.
inline constexpr size_t kMaxBrowsableUrlBytes = 8192;

/// True for a link a browser may be given: an http or https URL with a
/// host, no spaces or control characters, at most kMaxBrowsableUrlBytes
/// long. Anything else (another scheme, a script) stays in the game.
bool isBrowsableUrl(std::string_view url);

} // namespace engine
