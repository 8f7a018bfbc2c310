#pragma once

#include "Model/PlayModel.h"
#include "Model/PlaySound.h"
#include "View/Play/KuriSprite.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "View/UI/Screen.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

#include <array>
#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Section index of the play screen's sources:
//   FallLayer.cpp       build, the play model, sounds, tear-down
//   FallLayerFrame.cpp  the clocks that run the model, putting chestnuts on the tree
//   FallLayerTouch.cpp  touches, and what the model's catches look and sound like
//   FallLayerMonth.cpp  the old man, month ends, the ending and hand-over
//   FallLayerPause.cpp  the pause popup, background and foreground
//   FallLayerView.cpp   what the play shows its readers (PlayView)

/// The play screen: the view of one play (a PlayModel). It shows the
/// chestnut tree, the basket, the date and money panels and the old man who
/// opens the play, closes each month and ends it; it runs the model's
/// clocks, turns touches into the model's flings and its events into
/// pictures, sounds and speech lines, and hands the play's tally over to
/// the result screens at the end. It shows its play read-only as a
/// PlayView, and names the nodes tests read (the labels, the combo, the
/// pause button).
class FallLayer : public AbstractViewLayer,
                  public BoundViewDelegate,
                  public PlayView,
                  public PlayListener {
public:
    friend struct Screen<FallLayer>;
    ~FallLayer() override;
    const char* typeName() const override { return "FallLayer"; }

    /// First build stage: the play model, touch listener, background, tree,
    /// balloon; the how-to overlay on the first play, else the second stage.
    bool init() override;
    /// Plays "sound_play/<id>.mp3" once when sound effects are switched on.
    void playSoundEffect(PlaySound id);
    /// The physics step (enabled once play begins).
    void update(float dt) override;
    /// Shows what the play did.
    void onPlayEvent(const PlayEvent& event) override;
    /// The season background of `month` (1 to 12).
    static const char* seasonPicture(int month);

    // --- the pause popup and interruption ------------------------------------------------
    void didShowBoundView(BoundView*) override {}
    void didClickBoundView(BoundView* view, engine::Ref* sender) override;
    /// The popup has closed: 0 retry, 1 title, otherwise play goes on.
    void didCloseBoundView(BoundView* view, int index) override;
    /// Stops the ripening timer only.
    void applicationDidEnterBackground() override;
    /// Restarts the ripening timer only.
    void applicationWillEnterForeground() override;
    /// The opening, a month's end and the ending hold input: their speech
    /// balloons run, and a back waits for them.
    bool holdsInput() const override;

    // --- what the play shows, read-only (contracts in PlayView) -----------------------
    bool isInPlay() const override { return model_ != nullptr; }
    bool isMonthRunning() const override;
    int month() const override { return model_ ? model_->month() : 0; }
    int quota() const override { return model_ ? model_->quota() : 0; }
    int monthMoney() const override { return model_ ? model_->monthMoney() : 0; }
    bool usesLargeBasket() const override { return model_ && model_->usesLargeBasket(); }
    int framesToMonthEnd() const override { return model_ ? model_->framesToMonthEnd() : 0; }
    int framesToNextCheck() const override { return model_ ? model_->framesToNextCheck() : 0; }
    size_t chestnutCount() const override { return arrKuris_.size(); }
    PlayChestnut chestnut(size_t index) const override { return model_->chestnut(index); }
    std::optional<engine::Vec2> howtoButton() const override;

    // --- more of its state, read-only ----------------------------------------------------
    /// The play it shows (null once taken down at the end).
    const PlayModel* model() const { return model_.get(); }
    /// The pause popup is open.
    bool isPaused() const { return isPaused_; }
    /// Whether the tree's speech line `line` (0 to 2) is showing.
    bool isSerifActive(int line) const { return serifActive_[static_cast<size_t>(line)]; }

protected:
    FallLayer() = default;

private:
    // --- set-up and tear-down ---------------------------------------------------
    /// Second build stage: panels, labels, old man, basket, speech lines,
    /// sounds, then the opening 1.0 s later.
    void _init();
    /// The how-to overlay's OK button: removes the overlay, runs the second stage.
    void onClickHowtoOk(engine::Ref* sender);
    /// The old man's picture: 0 opening, 1 end, 2 cleared month.
    std::string getOyajiUrl(int n);
    /// Preloads the play screen's effects 0 to 18; true.
    bool load();
    /// Starts the opening sequence.
    void play();
    /// Tears down the play content before the screen is left at the end of a play.
    void dispos();
    /// Advertising hooks; they do nothing.
    void createAd() {}
    void releaseAd() {}

    // --- frame loop -------------------------------------------------------------
    /// The frame step: money display, the model's frame step, speech lines
    /// and the tree's face.
    void nextFrame(float dt);
    /// (Re)schedules the 0.2 s ripening timer.
    void startTimer();
    void stopTimer();
    /// Ripens every chestnut once.
    void onTimer(float dt);
    /// The quota has been reached: the tree laughs, the money pulses.
    void quotaReached();
    /// Puts one chestnut on a free spot, then calls itself 0.5 s later while
    /// spots remain.
    void addKuri();

    // --- touch and catching -------------------------------------------------------
    /// Selects the pickable chestnut under the first touch, or clears the selection.
    void onTouchesBegan(const std::vector<const engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<const engine::Touch*>&) {}
    /// Flings the selected chestnut in the direction of the drag.
    void onTouchesEnded(const std::vector<const engine::Touch*>& touches);
    /// A catch: speech lines, its effect, the combo display, the money logged.
    void showCatch(const PlayEvent& caught);

    // --- old man, month flow and ending -------------------------------------------------
    /// Raises the old man in `duration` seconds, then `then`; his voice 0.4 s in.
    void showOyaji(void (FallLayer::*then)(), float duration);
    void _seOyaji();
    /// Lowers the old man in 0.4 s, then `then`.
    void hideOyaji(void (FallLayer::*then)());
    void endShowOyaji0();
    void endSlideStart();
    void _endSlideStart();
    void endHideOyaji();
    /// The calendar has entered another month; `cleared` when the month that
    /// ended met its quota: the old man announces the next month (else the
    /// ending follows).
    void monthEnd(bool cleared);
    void showFukidashiMonth();
    void didShowFukidashiMonth();
    void _didShowFukidashiMonth();
    void endHideOyajiMonth();
    /// The ending, once every chestnut has been let go; the flag does not change it.
    void doEnd(bool flag);
    void _doEnd();
    void showFukidashiEnd();
    void didShowFukidashiEnd();
    void _didShowFukidashiEnd();
    void endHideOyajiEnd();

    // --- pause ---------------------------------------------------------------------------
    /// Opens the pause popup while a month is being played.
    void onClickPause(engine::Ref* sender);

    // --- helpers ---------------------------------------------------------------------------
    /// The frame step on every frame, from the next frame on.
    void scheduleNextFrame();
    void unscheduleNextFrame();
    /// Hides the combo display and empties its label.
    void clearCombo();
    /// Shows combo `combo` in its band and plays the band's effect.
    void showCombo(int combo);
    void startSerif(int line);
    void stopSerif(int line);
    void setLabelNumber(engine::Label* label, int value);
    /// Shows `value` with thousands separators on `label` unless it already
    /// shows it (`shown` remembers what it shows), so that a steady frame
    /// formats nothing.
    static void showMoney(engine::Label* label, int32_t value, int32_t& shown);
    void handOver();

    // Unit tests and benchmarks set chestnuts up and hold the calendar through
    // a peer of their own; nothing else reaches the state below.
    friend struct FallLayerTestPeer;

    std::unique_ptr<PlayModel> model_;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* treeNormal_ = nullptr;
    engine::Sprite* treeAngry_ = nullptr;
    engine::Sprite* fukidashiSprite_ = nullptr;
    engine::Label* fukidashiLabel_ = nullptr;
    engine::Sprite* oyajiSprite_ = nullptr;
    engine::Sprite* kuriEndSprite_ = nullptr;
    engine::Sprite* howtoSprite_ = nullptr;
    engine::MenuItemSprite* howtoButton_ = nullptr;
    engine::Label* monthLabel_ = nullptr;
    engine::Label* dayLabel_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    engine::Label* quotaLabel_ = nullptr;
    engine::Node* comboNode_ = nullptr;
    std::array<engine::Sprite*, 7> comboBackgrounds_{};
    engine::Label* comboLabel_ = nullptr;
    std::vector<engine::Sprite*> serifSprites_;
    std::array<bool, 3> serifActive_{};
    std::array<int32_t, 3> serifTimers_{};
    std::vector<engine::RefPtr<KuriSprite>> arrKuris_;
    int32_t shownQuota_ = INT32_MIN; // what quotaLabel_ shows
    int32_t shownPrice_ = INT32_MIN; // what priceLabel_ shows
    bool isPaused_ = false;
};
