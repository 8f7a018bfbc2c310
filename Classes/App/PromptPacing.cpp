#include "App/PromptPacing.h"

ReviewDecision decideReviewPrompt(int n) {
    if (n == -1) return {true, 3};
    // n - 1 below 1, asked without n - 1, which the lowest int has not.
    if (n < 2) return {true, 3};
    return {false, n - 1};
}

AdCycleDecision advanceResultAdCycle(int c) {
    bool due = c % 2 == 0;
    // c + 1 reaching 6 or more is 0; asked without c + 1, which the highest int has not.
    if (c >= 5) return {due, 0};
    return {due, c + 1};
}
