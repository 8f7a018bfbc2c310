/*
 * Turns a stored counter into a yes-or-no answer plus the next counter value; the caller must
 * store that value.
 */
#include "App/PromptPacing.h"

ReviewDecision decideReviewPrompt(int n) {
    if (n == -1) return {true, 3};
    // After a prompt stores 3, the next results store 2, then 1, and the third reaches 0 and
    // prompts again.
    n -= 1;
    if (n < 1) return {true, 3};
    return {false, n};
}

AdCycleDecision advanceResultAdCycle(int c) {
    // Counts 0, 2 and 4 are due, 1, 3 and 5 are not; after 5 the count returns to 0, so the
    // alternation holds across the wrap.
    bool due = c % 2 == 0;
    c += 1;
    if (c >= 6) c = 0;
    return {due, c};
}
