#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Reads the whole of `text` as a decimal number in the C++ library's
/// from_chars form: an optional '-', digits with an optional point and
/// exponent, or inf / nan; no '+', no spaces. False when anything is left
/// over or the value is out of range. Locale-free and correctly rounded,
/// so every build reads a script's numbers alike.
bool readFloat(std::string_view text, float& out);
bool readDouble(std::string_view text, double& out);

/// The shortest text that reads back (readFloat) as exactly `value`.
std::string shortestText(float value);

} // namespace engine
