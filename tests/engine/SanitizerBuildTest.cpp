// The sanitizer build stops at the undefined behaviour GCC's "undefined"
// leaves out: a float converted to an int it does not fit (a touch far off
// the screen once reached the game that way).
#include <gtest/gtest.h>

#ifdef KURI_SANITIZE_BUILD

TEST(SanitizerBuildDeathTest, AFloatOutsideAnIntsRangeEndsTheRun) {
    for (float value : {3e38f, -3e38f, 2147483648.0f}) {
        volatile float far = value;
        EXPECT_DEATH(
            {
                volatile int i = static_cast<int>(far);
                (void)i;
            },
            "outside the range of representable values")
            << value;
    }
}

#else

TEST(SanitizerBuildDeathTest, AFloatOutsideAnIntsRangeEndsTheRun) {
    GTEST_SKIP() << "only the sanitizer build (make test-asan) checks conversions";
}

#endif
