#pragma once

/// How often the final result screen asks for a rating and shows an
/// interstitial. Each function takes the stored counter and answers what to
/// do and what to store back; any stored value is safe (none wraps).

/// The rating prompt comes on the first qualifying result, then on every
/// third ("review_count" counts the results still to go).
struct ReviewDecision {
    bool prompt;
    int store;
};
ReviewDecision decideReviewPrompt(int reviewCount);
/// The count stored after the player's "stop asking" choice.
inline constexpr int kReviewCountAfterStopAsking = 2000;

/// Every other final result screen shows an interstitial, starting with the
/// first ("key_count_result" cycles 0 to 5).
struct AdCycleDecision {
    bool interstitial;
    int store;
};
AdCycleDecision advanceResultAdCycle(int keyCountResult);
