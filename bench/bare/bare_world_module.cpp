// The bare play world as a loadable module linked with the system's shared
// Box2D, so that one benchmark steps it beside the game, which is built on
// the project's Box2D. Only these C entry points are exported.

#include "bare/BarePlayWorld.h"

#define KURI_BARE_EXPORT extern "C" __attribute__((visibility("default")))

using kuri::bench::BarePlayWorld;

KURI_BARE_EXPORT void* kuri_bare_create(int quads) {
    return new BarePlayWorld(quads);
}

KURI_BARE_EXPORT void kuri_bare_add(void* world, const float body[6]) {
    static_cast<BarePlayWorld*>(world)->addFlyingBody(body[0], body[1], body[2], body[3], body[4],
                                                      body[5]);
}

KURI_BARE_EXPORT void kuri_bare_frame(void* world) {
    static_cast<BarePlayWorld*>(world)->frame();
}

KURI_BARE_EXPORT float kuri_bare_profiled_ms(void* world) {
    return static_cast<BarePlayWorld*>(world)->profiledStepMs();
}

KURI_BARE_EXPORT void kuri_bare_destroy(void* world) {
    delete static_cast<BarePlayWorld*>(world);
}
