#pragma once

/// What the summary screen makes of a play's price and the stored best.
struct BestPrice {
    /// The price beat the stored best: it is stored and the badge blinks.
    bool newRecord = false;
    /// The best price after this play, as the best label shows it.
    int best = 0;

    bool operator==(const BestPrice&) const = default;

    /// A stored best below 0 counts as −1; a price above the stored best is
    /// the new best, anything else leaves the stored best.
    static BestPrice decide(int price, int storedBest);
    /// The score is reported when the best equals the price (a new record
    /// or a tie).
    bool reportsScore(int price) const { return best == price; }
};
