#pragma once

#include <string_view>

namespace engine {

/// True when `s` begins with `prefix`, ASCII letters of `s` in any case;
/// `prefix` is written in lower case (URL schemes and hosts).
bool startsWithNoCase(std::string_view s, std::string_view prefix);

} // namespace engine
