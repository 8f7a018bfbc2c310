#pragma once

#include "Model/Kuri.h"
#include "Model/MonthResultData.h"
#include "Model/PlayEvent.h"
#include "Model/PlayView.h"

#include <array>
#include <box2d/box2d.h>
#include <ctime>
#include <memory>
#include <vector>

/// One play, without any node: the physics world and the basket's walls,
/// the chestnuts on the tree's eight spots, the day clock, the quota, the
/// combo and the tally. The play screen runs its parts from its own clocks
/// (frameStep(), ripenAll(), stepWorld()) and shows what its listener hears;
/// a driver without a screen calls step() once a frame instead. Either way
/// the player acts through touchBegan()/touchEnded() or fling().
class PlayModel : public PlayView {
public:
    /// A play that starts on the first of `month` (1 to 12) of `year`
    /// (years since 1900), with the large basket when `largeBasket`, taking
    /// its chances from `draw`. Its clocks stand still until begin() or the
    /// screen's first frameStep().
    PlayModel(int year, int month, bool largeBasket, DrawSource draw);
    ~PlayModel() override;
    PlayModel(const PlayModel&) = delete;
    PlayModel& operator=(const PlayModel&) = delete;

    /// Who hears the events (none: nobody).
    void setListener(PlayListener* listener) { listener_ = listener; }

    // --- the parts of a frame, as the play screen runs them --------------------------
    /// The frame step: quota check, calendar, and every second frame the
    /// chestnut checks (hanging or flying ones ripen, landed ones are
    /// judged and reborn). False when the month ended in it (nothing after
    /// the calendar ran).
    bool frameStep();
    /// The ripening timer: every chestnut ripens once.
    void ripenAll();
    /// The physics step of `seconds`.
    void stepWorld(float seconds);
    /// Puts a new chestnut on a free spot drawn at random: its index, or -1
    /// when every spot has one.
    int addKuri();
    /// Chestnut `index` has popped in; true when its look changed.
    bool endPopIn(size_t index);
    /// After a cleared month's end: days run and touches count again.
    void resumeMonth() { isPlaying_ = true; }

    // --- a frame without a screen ---------------------------------------------------
    /// Starts the clocks as the screen does when its opening is over: the
    /// first chestnut now, one more every kFramesPerBirth frames.
    void begin();
    /// One frame: births, the frame step, the ripening timer every
    /// kFramesPerRipening frames, the physics step, pop-ins; a cleared month
    /// holds the calendar for kMonthBreakFrames as the old man would.
    void step();
    /// Frames a cleared month's end holds the calendar in step().
    static constexpr int kMonthBreakFrames = 138;

    // --- the player -------------------------------------------------------------------
    /// A touch went down at `at` (design units): selects the first pickable
    /// chestnut under it (or clears the selection).
    void touchBegan(engine::Vec2 at);
    /// The touch was lifted at `at`: flings the selected chestnut in the
    /// drag's direction. The index of the chestnut let go, or -1.
    int touchEnded(engine::Vec2 at);
    /// Lets chestnut `index` go in direction `angle` (degrees): it gets a
    /// body and, when it can be flung, flies; false when it could not.
    bool fling(size_t index, double angle);

    // --- what the play is ---------------------------------------------------------
    const Kuri& kuri(size_t index) const { return *kuris_[index]; }
    Kuri& kuri(size_t index) { return *kuris_[index]; }
    b2World& world() { return *world_; }
    const MonthResultData& tally() const { return tally_; }
    MonthResultData& tally() { return tally_; }
    const std::tm& gameDate() const { return gameDate_; }
    int combo() const { return combo_; }
    bool isPlaying() const { return isPlaying_; }
    bool isEnded() const { return isEnded_; }
    bool canSpawnRare() const { return canSpawnRare_; }
    int selectedIndex() const { return selectedIndex_; }
    size_t freeSpotCount() const { return spots_.size(); }
    /// Frames the current day has run.
    int dayFrames() const { return dayFrameCount_; }
    /// Holds the day at `frames` run (benchmarks keep a month from ending).
    void holdDay(int frames) { dayFrameCount_ = frames; }

    // --- PlayView ---------------------------------------------------------------------
    bool isInPlay() const override { return true; }
    bool isMonthRunning() const override { return isPlaying_ && !isEnded_ && running_; }
    int month() const override { return month_; }
    int quota() const override { return quota_; }
    int monthMoney() const override { return tally_.priceForMonth(month_); }
    bool usesLargeBasket() const override { return largeBasket_; }
    int framesToMonthEnd() const override;
    int framesToNextCheck() const override;
    size_t chestnutCount() const override { return kuris_.size(); }
    PlayChestnut chestnut(size_t index) const override;
    std::optional<engine::Vec2> howtoButton() const override { return std::nullopt; }

private:
    void emit(const PlayEvent& event) {
        if (listener_) listener_->onPlayEvent(event);
    }
    void monthEnd(int price);
    void endPlay();
    void landKuri(size_t index);

    std::unique_ptr<b2World> world_;
    bool largeBasket_;
    DrawSource draw_;
    PlayListener* listener_ = nullptr;
    std::vector<std::unique_ptr<Kuri>> kuris_;
    std::vector<engine::Vec2> spots_;
    MonthResultData tally_;
    int quota_ = PlayRules::kFirstQuota;
    bool isQuotaReached_ = false;
    int month_;
    std::tm gameDate_{};
    int dayFrameCount_ = 0;
    int kuriFrameCount_ = 0;
    int combo_ = 0;
    bool canSpawnRare_ = true;
    bool isPlaying_ = true;
    bool isEnded_ = false;
    engine::Vec2 touchStart_;
    int selectedIndex_ = -1;
    // The frame step has run (the screen's clocks) or begin() was called.
    bool running_ = false;
    // step()'s own clocks: frames to the next birth (0: none due), the
    // ripening timer, and the month-end hold.
    int birthIn_ = 0;
    int ripeningIn_ = 0;
    int breakLeft_ = 0;
};
