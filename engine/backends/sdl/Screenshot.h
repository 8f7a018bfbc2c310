#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine::sdl {

/// Draws `list` (laid out on a `design` screen) letterboxed into a width x
/// height software surface and writes it to `path` as a PNG. Needs no
/// display. False (logged) when the picture cannot be made or written.
bool writeScreenshot(const engine::DrawList& list, engine::Size design, const std::string& path,
                     int width = 640, int height = 960);

} // namespace engine::sdl
