/*
 * Decides a play's best price, where a tie is no record.
 */
#include "View/Result/BestPrice.h"

BestPrice BestPrice::decide(int price, int storedBest) {
    int stored = storedBest < 0 ? -1 : storedBest;
    if (stored < price) return {true, price};
    return {false, stored};
}
