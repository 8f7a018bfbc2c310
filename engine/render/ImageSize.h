#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Reads a PNG's or baseline/progressive JPEG's width and height from its
/// header alone, without decoding it (a few hundred bytes read). False when
/// the file cannot be read, is neither format, or its header is malformed;
/// the decoder has the last word on whether the picture is sound.
bool readImageSize(const std::string& path, int& width, int& height);
/// The same from `size` bytes at `data` (a whole picture, or its start).
bool readImageSize(const uint8_t* data, size_t size, int& width, int& height);

} // namespace engine
