#pragma once

#include <string_view>

namespace engine {

/// Whether `url` can be the base that page paths are appended to (the
/// programs' --web-base): an http://, https:// or file: URL with something
/// after the scheme, no query, no fragment, no spaces or control bytes.
bool isUsableBaseUrl(std::string_view url);

} // namespace engine
