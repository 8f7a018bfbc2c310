#pragma once

#include <cstdint>

/// A seeded source of uniform draws for the model's tests (splitmix64).
struct SeededDraws {
    static inline uint64_t state = 1;
    static void seed(uint64_t s) { state = s; }
    static uint32_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
};
