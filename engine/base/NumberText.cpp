/*
 * Turns text into floating-point numbers and floats into text, through charconv where the library
 * has it for floats and through strtof, strtod and snprintf elsewhere. Both readers share one
 * template, which accepts a text only if it is used up to its last character. In the fallback a
 * check of the form runs before the conversion, and the writer tests its own output with the
 * reader.
 */
#include "engine/base/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

// The C++ library of the browser build reads and writes integers only; its
// C library's strtod and printf are held to the same form there.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KURI_FLOAT_CHARCONV 1
#endif

namespace engine {
namespace {

#ifndef KURI_FLOAT_CHARCONV
// strtod also takes spaces, '+', hex and "infinity": refuse what
// from_chars would not read.
bool fromCharsForm(std::string_view text) {
    if (text.empty()) return false;
    std::string_view body = text.front() == '-' ? text.substr(1) : text;
    if (body == "inf" || body == "INF" || body == "nan" || body == "NAN") return true;
    bool digits = false;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == 'e' || c == 'E') {
            if (!digits) return false;
            size_t j = i + 1;
            if (j < body.size() && (body[j] == '-' || body[j] == '+')) ++j;
            if (j == body.size()) return false;
            for (; j < body.size(); ++j)
                if (body[j] < '0' || body[j] > '9') return false;
            return true;
        } else if (c != '.') {
            return false;
        }
    }
    // Points are not counted here: "1.2.3" passes, and readNumber refuses it because strtof stops
    // after "1.2". A lone "." or "-" has no digit and fails.
    return digits;
}
#endif

template <class T> bool readNumber(std::string_view text, T& out) {
#ifdef KURI_FLOAT_CHARCONV
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "1.5x" has stored 1.5 in out by now, so out means something only when this returns true.
    return ec == std::errc() && end == text.data() + text.size();
#else
    if (!fromCharsForm(text)) return false;
    // The C functions need a terminating zero, which a view may lack.
    std::string copy(text);
    char* end = nullptr;
    // strtof and strtod leave errno alone on success, so an old ERANGE would look like theirs.
    errno = 0;
    T value;
    if constexpr (sizeof(T) == sizeof(float))
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
#endif
}

} // namespace

bool readFloat(std::string_view text, float& out) {
    return readNumber(text, out);
}

bool readDouble(std::string_view text, double& out) {
    return readNumber(text, out);
}

std::string shortestText(float value) {
    char buf[48];
#ifdef KURI_FLOAT_CHARCONV
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
#else
    // Nine significant digits identify any float, so the last round is exact for finite values;
    // 0.1f stops at one digit with "0.1". A NaN never equals itself and runs through all nine
    // rounds.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        float back = 0;
        if (readFloat(buf, back) && back == value) break;
    }
    return buf;
#endif
}

} // namespace engine
