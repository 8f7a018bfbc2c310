#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A piece of outside input fit for a message: in double quotes, at most
/// `maxBytes` of it (then "..."), with quotes, backslashes and bytes that
/// are not printable ASCII written as escapes (\", \\, \xHH).
std::string quotedInput(std::string_view text, size_t maxBytes = 40);

/// The same piece without the quotes (for a message that may repeat outside
/// input, such as a command-line parser's): escaped, at most `maxBytes`,
/// then "...".
std::string escapedInput(std::string_view text, size_t maxBytes);

} // namespace engine
