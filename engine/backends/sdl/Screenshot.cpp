/*
 * Chains creating, drawing and saving so that the first failure skips the later steps and returns
 * false; the surface lasts only for the call.
 */
#include "engine/backends/sdl/Screenshot.h"

#include "engine/backends/sdl/OffscreenRenderer.h"

namespace engine::sdl {

bool writeScreenshot(const engine::DrawList& list, engine::Size design, const std::string& path,
                     int width, int height) {
    auto target = OffscreenRenderer::create(width, height, design);
    return target && target->render(list) && target->savePng(path);
}

} // namespace engine::sdl
