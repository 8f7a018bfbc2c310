/*
 * Draws one list into a temporary offscreen target at the Director's design size and saves it,
 * stopping at the first step that fails.
 */
#include "engine/backends/sdl/Screenshot.h"

#include "engine/backends/sdl/OffscreenRenderer.h"
#include "engine/director/Director.h"

namespace engine::sdl {

bool writeScreenshot(const engine::DrawList& list, const std::string& path, int width, int height) {
    auto target = OffscreenRenderer::create(width, height, Director::instance().designSize());
    return target && target->render(list) && target->savePng(path);
}

} // namespace engine::sdl
