// The same float trigonometry on every platform the game runs on. The C
// libraries of the desktop and of the browser round sinf, cosf, atan2f and
// hypotf differently in the last bit now and then, and a physics world
// magnifies one bit into another play; a script would then play one way in
// kuri-sim and another in the browser. These definitions take the place of
// the C library's in the programs that link this file (and in the physics
// library they load): each works in double precision, where both C
// libraries agree to far below a float's last bit, and rounds once.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Turn {
    float s, c;
};

Turn computeTurn(float x) {
    const double d = x;
    return {static_cast<float>(std::sin(d)), static_cast<float>(std::cos(d))};
}

#ifdef __EMSCRIPTEN__
// In the browser the C library's sine and cosine cost several times what
// the desktop's do, and a physics step asks for those of the same angles
// again and again (a body's angle at the end of a step is its angle at the
// start of the next, and a turn is asked for as a sine, then a cosine): the
// last ones are kept, per thread, and given again. (On the desktop the
// lookup, through the thread's own memory, measured about what it saves.)
struct KeptTurn {
    uint32_t bits;
    Turn turn;
};
constexpr unsigned kKeptBits = 6, kKept = 1u << kKeptBits;
struct KeptTurns {
    // Every slot starts as the turn of +0, whose sine and cosine are exact.
    constexpr KeptTurns() {
        for (KeptTurn& k : slot)
            k = {0, {0, 1}};
    }
    KeptTurn slot[kKept]{};
};
thread_local KeptTurns tKept;

const Turn& turnOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    KeptTurn& slot = tKept.slot[(bits * 2654435769u) >> (32 - kKeptBits)];
    if (slot.bits != bits) slot = {bits, computeTurn(x)};
    return slot.turn;
}

float sineOf(float x) {
    return turnOf(x).s;
}

float cosineOf(float x) {
    return turnOf(x).c;
}
#else
Turn turnOf(float x) {
    return computeTurn(x);
}

float sineOf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

float cosineOf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
#endif

} // namespace

extern "C" {

float sinf(float x) {
    return sineOf(x);
}

float cosf(float x) {
    return cosineOf(x);
}

void sincosf(float x, float* s, float* c) {
    const Turn turn = turnOf(x);
    *s = turn.s;
    *c = turn.c;
}

float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// Squares of floats are exact in double; the sum and root round once each.
float hypotf(float x, float y) {
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // extern "C"
