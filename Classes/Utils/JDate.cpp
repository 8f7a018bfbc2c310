/*
 * Converts the engine clock's time to local calendar fields.
 */
#include "Utils/JDate.h"

#include "engine/platform/Clock.h"

std::tm JDate::getCurrentDate() {
    std::time_t now = engine::Clock::now();
    std::tm local{};
    localtime_r(&now, &local);
    // As in any std::tm, the year counts from 1900 and months from 0.
    return local;
}
