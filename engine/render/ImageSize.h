#pragma once

#include <string>

namespace engine {

/// Reads a PNG's or baseline/progressive JPEG's width and height from its
/// header alone, without decoding it (a few hundred bytes read). False when
/// the file cannot be read, is neither format, or its header is malformed;
/// the decoder has the last word on whether the picture is sound.
bool readImageSize(const std::string& path, int& width, int& height);

} // namespace engine
