#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// HTML's white space: what separates the parts of a tag.
inline bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

/// How many bytes of `html` to parse so that no more than `maxDepth`
/// elements are open at once. A quick scan of the tags counts them as the
/// HTML parser's tree builder would open and close them, never fewer than
/// it (within a few levels for each one counted): where the scan cannot
/// tell what the parser does, it counts the element open.
size_t nestingLimitedLength(std::string_view html, int maxDepth);

} // namespace engine
