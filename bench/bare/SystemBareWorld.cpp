/*
 * Loads the module, resolves its C entry points into function pointers and forwards each call
 * through them with the opaque world they created.
 */
#include "bare/SystemBareWorld.h"

#include <dlfcn.h>

namespace kuri::bench {

namespace {
template <typename F> bool find(void* module, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(module, name));
    return out != nullptr;
}
} // namespace

SystemBareWorld::SystemBareWorld(const std::string& path, int quads) {
    // RTLD_LOCAL: the module's Box2D calls resolve to the system library it
    // links, not to the program's own Box2D.
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        const char* why = dlerror();
        error_ = why ? why : "dlopen failed";
        return;
    }
    void* (*create)(int) = nullptr;
    // The first missing name stops the search and leaves `world_` null, so `loaded()` is false;
    // the other methods may be called only when it is true.
    if (!find(module_, "kuri_bare_create", create) || !find(module_, "kuri_bare_add", add_) ||
        !find(module_, "kuri_bare_frame", frame_) ||
        !find(module_, "kuri_bare_profiled_ms", profiled_) ||
        !find(module_, "kuri_bare_destroy", destroy_)) {
        error_ = path + " lacks the bare world's entry points";
        return;
    }
    world_ = create(quads);
}

SystemBareWorld::~SystemBareWorld() {
    // The world goes first, because the code that destroys it lives in the module being unloaded.
    if (world_) destroy_(world_);
    if (module_) dlclose(module_);
}

void SystemBareWorld::addFlyingBody(float x, float y, float angle, float vx, float vy, float spin) {
    // The order must match the indices `kuri_bare_add` unpacks.
    const float body[6] = {x, y, angle, vx, vy, spin};
    add_(world_, body);
}

void SystemBareWorld::frame() {
    frame_(world_);
}

float SystemBareWorld::profiledStepMs() const {
    return profiled_(world_);
}

} // namespace kuri::bench
