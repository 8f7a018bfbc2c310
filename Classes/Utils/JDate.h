#pragma once

#include <ctime>

/// The device's date and time.
class JDate {
public:
    /// The current time of the device clock as local calendar time.
    static std::tm getCurrentDate();
};
