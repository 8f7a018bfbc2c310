#pragma once

// The time and memory bounds the page fuzz targets hold each input to.

#include "engine/web/WebFetch.h"

#include <algorithm>
#include <cstddef>

// How much slower a target runs under the sanitizers: its time bounds are
// multiplied by this.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSlowdown = 10;
#else
constexpr double kSlowdown = 1;
#endif
#else
constexpr double kSlowdown = 1;
#endif

// The bound for an input of `size` bytes: what the largest page may take,
// less for smaller ones, never below a floor that a parser's start-up needs.
inline double pageBound(double forLargest, double floor, size_t size) {
    return std::max(floor, forLargest * static_cast<double>(size) /
                               static_cast<double>(engine::kWebMaxBodyBytes));
}
