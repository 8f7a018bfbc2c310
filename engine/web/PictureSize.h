#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Reads the pixel size a PNG or JPEG file declares in its header, without
/// decoding it, so that a small file claiming a huge picture can be refused
/// before memory is spent on it. False when `data` is neither.
bool declaredPictureSize(const uint8_t* data, size_t size, int& width, int& height);

} // namespace engine
