#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A piece of outside input fit for a message: in double quotes, at most
/// `maxBytes` of it (then "..."), with quotes, backslashes and bytes that
/// are not printable ASCII written as escapes (\", \\, \xHH).
std::string quotedInput(std::string_view text, size_t maxBytes = 40);

} // namespace engine
