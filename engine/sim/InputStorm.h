#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace engine::headless {

class SimDriver;

/// Random input for a running simulation, to shake out crashes: taps and
/// drags anywhere, touches left unfinished or lifted that never went down,
/// points far off the screen and at the limits of a float, background and
/// foreground, back requests, dialog answers and taps on whatever button is
/// usable now,
/// with pauses short enough that many inputs land during screen
/// transitions. Everything goes through the driver's script commands, so
/// its --record file replays the same run. The same seed on the same game
/// sends the same input.
class InputStorm {
public:
    /// How many inputs of each kind were sent.
    struct Counts {
        int64_t taps = 0;
        int64_t drags = 0;
        int64_t touches = 0; // lone down, move and up
        int64_t presses = 0;
        int64_t backs = 0;
        int64_t pages = 0; // wheel turns and paging keys
        int64_t lifecycle = 0;
        int64_t answers = 0;  // answers an open dialog took
        int64_t autoplay = 0; // autoplay switched on or off
        /// Inputs sent while a screen transition ran (also counted above).
        int64_t inTransition = 0;
        int64_t total() const {
            return taps + drags + touches + presses + backs + pages + lifecycle + answers;
        }
    };

    /// `driver` is launched and outlives the storm.
    InputStorm(SimDriver& driver, uint64_t seed);

    /// Lets the storm switch the driver's autoplay player on now and then,
    /// and mostly wait while it plays, so that plays go on to their ends
    /// under the storm (off unless set; the driver must have a player).
    void setAutoplay(bool allowed) { autoplayAllowed_ = allowed; }

    /// Sends one random input and the frames that follow it. False, with
    /// the reason in `why`, when a command failed for a reason other than
    /// the storm's own (an answer with no dialog open is not a failure).
    bool step(std::string& why);

    const Counts& counts() const { return counts_; }

private:
    float coordinate(float extent);
    std::string randomPoint();
    bool command(const std::string& line, std::string& why);
    bool press(std::string& why);
    bool answer(std::string& why);
    bool lifecycle(bool background, std::string& why);

    SimDriver& driver_;
    std::mt19937_64 random_;
    Counts counts_;
    bool background_ = false;
    bool autoplayAllowed_ = false;
    bool autoplaying_ = false;
};

} // namespace engine::headless
