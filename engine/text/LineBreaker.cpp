#include "engine/text/LineBreaker.h"

#include <string_view>

namespace engine {
namespace {

constexpr std::u32string_view kClosing = U"，。、．！？；：）」』】〕〉》〗〙〛”’…‥～ー々ゝゞ・"
                                         U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                         U"｝］｠〟,.!?;:)]}%";
constexpr std::u32string_view kOpening = U"（「『【〔〈《〖〘〚“‘｛［｟〝([{";

// The code point at `at` and its length in bytes; a bad byte counts as one.
char32_t decode(std::string_view s, size_t at, size_t& length) {
    auto b = static_cast<unsigned char>(s[at]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra > 0 && at + static_cast<size_t>(extra) >= s.size()) extra = 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[at + static_cast<size_t>(i)]) & 0x3F);
    length = static_cast<size_t>(extra) + 1;
    return c;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) ||
           (c >= 0x2000 && (LineBreaker::isClosing(c) || LineBreaker::isOpening(c)));
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// A piece never broken inside (but for a word wider than a line): a CJK
// character with the punctuation glued to it, or a word.
struct Piece {
    std::string text;
    bool space = false;     // a run of spaces: a break that is dropped there
    bool newline = false;   // "\n"
    bool word = false;      // letters and digits that take more of their kind
    bool opensNext = false; // ends with opening punctuation: the next piece joins it
};

std::vector<Piece> splitPieces(std::string_view text) {
    std::vector<Piece> out;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        char32_t c = decode(text, at, length);
        std::string_view bytes = text.substr(at, length);
        at += length;
        Piece* last = out.empty() ? nullptr : &out.back();
        bool glue = last && !last->space && !last->newline &&
                    (last->opensNext || LineBreaker::isClosing(c));
        bool wordChar = !isCjk(c) && !isSpace(c) && c != '\n';
        if (c == '\n') {
            out.push_back({"\n", false, true, false, false});
        } else if (isSpace(c)) {
            if (last && last->space)
                last->text.append(bytes);
            else
                out.push_back({std::string(bytes), true, false, false, false});
        } else if (glue || (wordChar && last && last->word && !last->space)) {
            last->text.append(bytes);
            last->opensNext = LineBreaker::isOpening(c);
            if (!wordChar) last->word = false;
        } else {
            out.push_back({std::string(bytes), false, false, wordChar, LineBreaker::isOpening(c)});
        }
    }
    return out;
}

} // namespace

void LineBreaker::pieces(std::string_view text,
                         const std::function<void(std::string_view, bool space)>& piece) {
    for (const Piece& p : splitPieces(text))
        piece(p.text, p.space || p.newline);
}

bool LineBreaker::isClosing(char32_t c) {
    return kClosing.find(c) != std::u32string_view::npos;
}

bool LineBreaker::isOpening(char32_t c) {
    return kOpening.find(c) != std::u32string_view::npos;
}

std::vector<std::string> LineBreaker::lines(std::string_view text, float width,
                                            const Measure& measure) {
    std::vector<std::string> out;
    std::string line, space;
    bool started = false; // a line holds something, or follows a "\n"
    auto finish = [&] {
        out.push_back(line);
        line.clear();
        space.clear();
    };
    // A piece on an empty line; one wider than a line is broken by characters.
    auto begin = [&](const std::string& piece) {
        if (width <= 0 || measure(piece) <= width) {
            line = piece;
            return;
        }
        for (size_t at = 0; at < piece.size();) {
            size_t length = 1;
            decode(piece, at, length);
            std::string next = line + piece.substr(at, length);
            if (!line.empty() && measure(next) > width) {
                finish();
                next = piece.substr(at, length);
            }
            line = std::move(next);
            at += length;
        }
    };
    for (const Piece& p : splitPieces(text)) {
        if (p.newline) {
            finish();
            started = true;
            continue;
        }
        if (p.space) {
            if (!line.empty()) space = p.text;
            continue;
        }
        started = true;
        if (line.empty()) {
            begin(p.text);
        } else if (width <= 0 || measure(line + space + p.text) <= width) {
            line += space + p.text;
            space.clear();
        } else {
            finish();
            begin(p.text);
        }
    }
    if (started) out.push_back(line);
    return out;
}

} // namespace engine
