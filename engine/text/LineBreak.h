#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// `text` (UTF-8) with line breaks put in so that no line is wider than
/// `maxWidth`, each character as wide as `advance` says. Lines break after
/// a space (which the break replaces) and between two characters of which
/// one is Chinese or Japanese, but never before closing punctuation (，。」）
/// and the like, and small kana) nor after opening punctuation (「（ and the
/// like). A word wider than a line is broken where it overflows. Breaks the
/// text already holds stay. Linear in the text's length.
std::string breakLines(std::string_view text, float maxWidth,
                       const std::function<float(char32_t)>& advance);

} // namespace engine
