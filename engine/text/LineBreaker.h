#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Breaks text into lines no wider than a width, by the rules Chinese and
/// Japanese text is set with: a line may break between any two CJK
/// characters and at spaces, but never before closing punctuation ("，",
/// "。", "！", "）", "」" ...) nor after opening punctuation ("（", "「" ...);
/// runs of other letters and digits (words) break only at spaces, unless a
/// word alone is wider than a line. Spaces at a break are dropped; "\n"
/// always breaks.
class LineBreaker {
public:
    /// The width of a piece of text, in the unit of `width`.
    using Measure = std::function<float(std::string_view)>;

    /// The lines of UTF-8 `text` for lines `width` wide (0 or less: only
    /// "\n" breaks).
    static std::vector<std::string> lines(std::string_view text, float width,
                                          const Measure& measure);

    /// The pieces of UTF-8 `text` that a line never breaks inside, in
    /// order: `piece(text, space)` for each, `space` for a run of white
    /// space (a break that is dropped). A layout that breaks lines only
    /// between pieces follows the rules above.
    static void pieces(std::string_view text,
                       const std::function<void(std::string_view, bool space)>& piece);

    /// Whether no line may start with code point `c`.
    static bool isClosing(char32_t c);
    /// Whether no line may end with code point `c`.
    static bool isOpening(char32_t c);
};

} // namespace engine
