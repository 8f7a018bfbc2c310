#pragma once

#include <memory>

class FallLayer;
class GameApp;
struct b2Body;

namespace kuri::bench {

/// One steady play screen for timing its frame: the eight chestnuts on the
/// tree and three of them in the air, the calendar held mid-day and the
/// flying ones lifted back up before they land, so every frame does the
/// same work (labels, calendar, chestnut checks, speech lines, ripening,
/// the physics step and the draw list). Needs the resource tree at
/// `resources`; the same code runs natively and in the browser.
class PlayFrameFixture {
public:
    static constexpr int kFlying = 3;

    PlayFrameFixture();
    ~PlayFrameFixture();
    PlayFrameFixture(const PlayFrameFixture&) = delete;
    PlayFrameFixture& operator=(const PlayFrameFixture&) = delete;

    /// Starts the play and warms it up; false when no play screen came up.
    bool open(const char* resources);
    /// One held-steady frame.
    void frame();
    /// The flying chestnut `i`'s body (the bare twin copies their state).
    b2Body* flyingBody(int i) const;
    /// Quads the frame draws.
    size_t quads() const;

private:
    std::unique_ptr<GameApp> app_;
    FallLayer* play_ = nullptr;
};

} // namespace kuri::bench
