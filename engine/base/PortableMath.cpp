// The same float trigonometry on every platform the game runs on. The C
// libraries of the desktop and of the browser round sinf, cosf, atan2f and
// hypotf differently in the last bit now and then, and a physics world
// magnifies one bit into another play; a script would then play one way in
// kuri-sim and another in the browser. These definitions take the place of
// the C library's in the programs that link this file (and in the physics
// library they load): each works in double precision, where both C
// libraries agree to far below a float's last bit, and rounds once.
#include <cmath>

extern "C" {

float sinf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

float cosf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

void sincosf(float x, float* s, float* c) {
    *s = static_cast<float>(std::sin(static_cast<double>(x)));
    *c = static_cast<float>(std::cos(static_cast<double>(x)));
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
