#include "engine/text/LineBreak.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// One character of UTF-8 at `i` (advanced past it); a byte that starts no
// character stands for itself.
char32_t next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + length > s.size()) length = 1;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            length = 1;
            c = b;
            break;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
}

bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// No line starts with these.
bool isClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U")]}>,.;:!?%'\"\u2019\u201D\u2026\u2025\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015"
        U"\u3017\u3019\u301B\u301E\u30FC\u301C\u3005\u309D\u309E\u30FD\u30FE\u30FB\u3041\u3043"
        U"\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3"
        U"\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D"
        U"\uFF5D\uFF60\uFF63";
    return kClosing.find(c) != std::u32string_view::npos;
}

// No line ends with these.
bool isOpening(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"([{<\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D\uFF08"
        U"\uFF3B\uFF5B\uFF5F\uFF62";
    return kOpening.find(c) != std::u32string_view::npos;
}

} // namespace

std::string breakLines(std::string_view text, float maxWidth,
                       const std::function<float(char32_t)>& advance) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    float width = 0;           // of the line so far
    size_t breakAt = 0;        // in out: where the line may break; 0 for nowhere
    bool breakIsSpace = false; // the break replaces the space at breakAt
    float widthAfterBreak = 0; // of what follows breakAt on the line
    // The break before the last space's, while that space may still turn out
    // to stand before closing punctuation (where no line may start).
    size_t earlierAt = 0;
    bool earlierIsSpace = false;
    float widthAfterEarlier = 0;
    char32_t previous = U'\n';
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        char32_t c = next(text, i);
        if (c == U'\n') {
            out += '\n';
            width = widthAfterBreak = 0;
            breakAt = 0;
            previous = c;
            continue;
        }
        if (isClosing(c) && breakIsSpace && breakAt > 0 && breakAt + 1 == out.size()) {
            breakAt = earlierAt;
            breakIsSpace = earlierIsSpace;
            widthAfterBreak = widthAfterEarlier;
        }
        // A break between the previous character and this one.
        if (previous != U'\n' && previous != U' ' && c != U' ' && !isClosing(c) &&
            !isOpening(previous) && (isWide(c) || isWide(previous))) {
            breakAt = out.size();
            breakIsSpace = false;
            widthAfterBreak = 0;
        }
        float w = advance(c);
        if (c != U' ' && width + w > maxWidth && width > 0) {
            if (breakAt > 0) {
                if (breakIsSpace)
                    out[breakAt] = '\n';
                else
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(breakAt), '\n');
                width = widthAfterBreak;
            } else {
                out += '\n'; // a word wider than the line
                width = 0;
            }
            breakAt = 0;
            widthAfterBreak = 0;
        }
        if (c == U' ' && previous != U'\n' && previous != U' ' && !isOpening(previous)) {
            earlierAt = breakAt;
            earlierIsSpace = breakIsSpace;
            widthAfterEarlier = widthAfterBreak + w;
            breakAt = out.size();
            breakIsSpace = true;
            widthAfterBreak = 0;
            out.append(text.substr(start, i - start));
            width += w;
            previous = c;
            continue;
        }
        out.append(text.substr(start, i - start));
        width += w;
        if (breakAt > 0) widthAfterBreak += w;
        previous = c;
    }
    return out;
}

} // namespace engine
