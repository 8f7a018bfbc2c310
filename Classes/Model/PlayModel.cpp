#include "Model/PlayModel.h"

namespace {

// The spots of the tree, in the order a new play offers them (the top left
// of a chestnut's box; it hangs 35 units right of and above it).
constexpr int kSpots[8][2] = {{194, 320}, {44, 342},  {114, 338}, {254, 293},
                              {10, 273},  {113, 264}, {210, 214}, {12, 214}};

PlayEvent event(PlayEvent::Kind kind, size_t index = 0, ChestnutKind chestnut = {}, int combo = 0) {
    PlayEvent e{kind, 0, {}, 0, false, false, 0};
    e.index = index;
    e.chestnut = chestnut;
    e.combo = combo;
    return e;
}

} // namespace

PlayModel::PlayModel(int year, int month, bool largeBasket, DrawSource draw)
    : largeBasket_(largeBasket), draw_(draw), month_(month) {
    gameDate_.tm_year = year;
    gameDate_.tm_mon = month - 1;
    gameDate_.tm_mday = 1;

    world_ = std::make_unique<b2World>(b2Vec2(0, PlayRules::kGravity));
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(true);
    b2BodyDef def;
    def.position.Set(0, 0);
    b2Body* walls = world_->CreateBody(&def);
    for (const PlayRules::Wall& wall : PlayRules::basket(largeBasket).walls) {
        b2PolygonShape box;
        box.SetAsBox(PlayRules::kWallHalfWidth, PlayRules::kWallHalfHeight,
                     b2Vec2(wall.x, PlayRules::kWallCentreY), wall.angle);
        walls->CreateFixture(&box, 0);
    }

    for (const auto& s : kSpots)
        spots_.emplace_back(static_cast<float>(s[0] + 35), static_cast<float>(s[1] + 35));
    kuris_.reserve(std::size(kSpots));
}

// The chestnuts' bodies go with the world.
PlayModel::~PlayModel() = default;

// --- the frame step -----------------------------------------------------------------

bool PlayModel::frameStep() {
    running_ = true;
    int price = tally_.priceForMonth(month_);
    if (price >= quota_ && !isQuotaReached_) {
        isQuotaReached_ = true;
        emit(event(PlayEvent::Kind::QuotaReached));
    }

    if (++dayFrameCount_ >= PlayRules::kFramesPerDay) {
        dayFrameCount_ = 0;
        gameDate_ = PlayRules::nextGameDay(gameDate_);
        if (gameDate_.tm_mon + 1 != month_) {
            monthEnd(price);
            return false;
        }
        emit(event(PlayEvent::Kind::Day));
    }

    if (++kuriFrameCount_ >= PlayRules::kFramesPerCheck) {
        kuriFrameCount_ = 0;
        for (size_t i = 0; i < kuris_.size(); ++i) {
            Kuri& kuri = *kuris_[i];
            if (!PlayRules::hasLanded(kuri.bodyPosition())) {
                if (kuri.ripen(draw_)) emit(event(PlayEvent::Kind::Grew, i, kuri.kind()));
                continue;
            }
            landKuri(i);
        }
    }
    return true;
}

void PlayModel::ripenAll() {
    for (size_t i = 0; i < kuris_.size(); ++i)
        if (kuris_[i]->ripen(draw_)) emit(event(PlayEvent::Kind::Grew, i, kuris_[i]->kind()));
}

void PlayModel::stepWorld(float seconds) {
    world_->Step(seconds, PlayRules::kVelocityIterations, PlayRules::kPositionIterations);
}

void PlayModel::landKuri(size_t index) {
    Kuri& kuri = *kuris_[index];
    // Only the player's own flings count; chestnuts still in the air at a
    // month end have lost the mark.
    if (kuri.isFlung) {
        const ChestnutKind kind = kuri.kind();
        if (PlayRules::isCaught(PlayRules::basket(largeBasket_), kuri.bodyPosition().x)) {
            if (kind.dummy) {
                combo_ = 0;
            } else {
                if (kind.stage == 2 && kind.rare) canSpawnRare_ = false;
                ++combo_;
            }
            tally_.increment(kind, month_, combo_);
            emit(event(PlayEvent::Kind::Caught, index, kind, combo_));
        } else {
            // A fake thrown past the basket costs nothing and keeps the combo.
            if (!kind.dummy) combo_ = 0;
            PlayEvent missed = event(PlayEvent::Kind::Missed, index, kind, combo_);
            missed.comboBroken = !kind.dummy;
            emit(missed);
        }
    }
    kuri.restart(*world_, canSpawnRare_, draw_);
    emit(event(PlayEvent::Kind::Landed, index, kuri.kind()));
}

int PlayModel::addKuri() {
    if (spots_.empty()) return -1;
    size_t spot = draw_() % spots_.size();
    engine::Vec2 at = spots_[spot];
    spots_.erase(spots_.begin() + static_cast<std::ptrdiff_t>(spot));
    kuris_.push_back(std::make_unique<Kuri>(at, canSpawnRare_));
    kuris_.back()->born(draw_);
    return static_cast<int>(kuris_.size() - 1);
}

bool PlayModel::endPopIn(size_t index) {
    return kuris_[index]->endPopIn();
}

// --- month ends and the ending -------------------------------------------------------

void PlayModel::monthEnd(int price) {
    isPlaying_ = false;
    selectedIndex_ = -1;
    PlayEvent ended = event(PlayEvent::Kind::MonthEnded);
    ended.price = price;
    if (price < quota_) {
        emit(ended);
        endPlay();
        return;
    }
    // Chestnuts still in the air belong to the month that has ended.
    for (auto& kuri : kuris_)
        kuri->isFlung = false;
    isQuotaReached_ = false;
    quota_ = PlayRules::nextQuota(quota_);
    month_ = gameDate_.tm_mon + 1;
    tally_.monthClear(month_);
    ended.cleared = true;
    emit(ended);
}

void PlayModel::endPlay() {
    isEnded_ = true;
    // Whatever still hangs on the tree drops.
    for (auto& kuri : kuris_) {
        kuri->createBody(*world_);
        kuri->fall();
    }
    emit(event(PlayEvent::Kind::PlayEnded));
}

// --- the player ---------------------------------------------------------------------

void PlayModel::touchBegan(engine::Vec2 at) {
    if (!isPlaying_) return;
    for (size_t i = 0; i < kuris_.size(); ++i) {
        const Kuri& kuri = *kuris_[i];
        if (!kuri.isReleased && PlayRules::canFling(kuri.kind()) &&
            PlayRules::inHitBox(kuri.hangPoint(), at)) {
            touchStart_ = at;
            selectedIndex_ = static_cast<int>(i);
            return;
        }
        touchStart_ = {0, 0};
        selectedIndex_ = -1;
    }
}

int PlayModel::touchEnded(engine::Vec2 at) {
    if (!isPlaying_) return -1;
    // Nothing picked when the touch began.
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(kuris_.size())) return -1;
    size_t index = static_cast<size_t>(selectedIndex_);
    // Flung already (a second finger lifted later): nothing more to fling.
    if (kuris_[index]->isReleased) return -1;
    fling(index, PlayRules::dragAngle(touchStart_, at));
    return static_cast<int>(index);
}

bool PlayModel::fling(size_t index, double angle) {
    Kuri& kuri = *kuris_[index];
    kuri.createBody(*world_);
    return kuri.move(angle);
}

// --- a frame without a screen ----------------------------------------------------------

void PlayModel::begin() {
    running_ = true;
    addKuri();
    birthIn_ = spots_.empty() ? 0 : PlayRules::kFramesPerBirth;
    ripeningIn_ = PlayRules::kFramesPerRipening;
}

void PlayModel::step() {
    if (!running_) return;
    if (birthIn_ > 0 && --birthIn_ == 0) {
        addKuri();
        birthIn_ = spots_.empty() ? 0 : PlayRules::kFramesPerBirth;
    }
    if (breakLeft_ > 0 && --breakLeft_ == 0) resumeMonth();
    if (isPlaying_ && !isEnded_) {
        if (!frameStep() && !isEnded_) breakLeft_ = kMonthBreakFrames;
        if (--ripeningIn_ == 0) {
            ripeningIn_ = PlayRules::kFramesPerRipening;
            if (isPlaying_) ripenAll();
        }
    }
    stepWorld(1.0f / 60.0f);
    for (size_t i = 0; i < kuris_.size(); ++i)
        if (kuris_[i]->popInFrames > 0 && --kuris_[i]->popInFrames == 0) endPopIn(i);
}

// --- PlayView ---------------------------------------------------------------------------

int PlayModel::framesToMonthEnd() const {
    return PlayRules::framesToMonthEnd(gameDate_, dayFrameCount_);
}

int PlayModel::framesToNextCheck() const {
    return PlayRules::kFramesPerCheck - 1 - kuriFrameCount_;
}

PlayChestnut PlayModel::chestnut(size_t index) const {
    const Kuri& kuri = *kuris_[index];
    PlayChestnut out;
    out.kind = kuri.kind();
    out.hanging = !kuri.isReleased;
    out.flung = kuri.isFlung;
    out.hang = kuri.hangPoint();
    out.ticksLeftInStage = kuri.ripenTiming - kuri.ripenTicks;
    out.value = MonthResultData::pointsFor(out.kind, 0);
    if (const b2Body* body = kuri.body)
        out.body = PlayBody{body, body->GetPosition(), body->GetAngle(), body->GetLinearVelocity(),
                            body->GetAngularVelocity()};
    return out;
}
