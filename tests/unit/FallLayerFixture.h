#pragma once

#include "GameFixture.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/touch/TouchDispatcher.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

/// The unit tests' one way past the play screen's const accessors: its
/// chestnuts and its world, to set a chestnut up as a case needs it.
/// Everything else is read through the accessors and the named nodes.
struct FallLayerTestPeer {
    static KuriSprite* chestnut(FallLayer* play, size_t index) {
        return play->arrKuris_.at(index).get();
    }
    static b2World* world(FallLayer* play) { return &play->model_->world(); }
    static PlayModel* model(FallLayer* play) { return play->model_.get(); }
    /// Flings chestnut `kuri` at `angle` as a lifted touch would.
    static void fling(FallLayer* play, KuriSprite* kuri, double angle) {
        for (size_t i = 0; i < play->arrKuris_.size(); ++i)
            if (play->arrKuris_[i].get() == kuri) {
                play->model_->fling(i, angle);
                kuri->createPsp();
                if (PlayRules::canFling(kuri->state().kind())) kuri->move();
            }
    }
};

// --- what is on screen: the play screen's named nodes -------------------------------
/// The first node named `name` under `root` (depth first), as a `T`, or nullptr.
template <class T = engine::Node> T* named(const engine::Node* root, std::string_view name) {
    if (!root) return nullptr;
    for (engine::Node* child : root->children()) {
        if (child->name() == name)
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        if (T* below = named<T>(child, name)) return below;
    }
    return nullptr;
}
inline engine::Label* label(const engine::Node* play, std::string_view name) {
    return named<engine::Label>(play, name);
}
inline engine::Sprite* sprite(const engine::Node* play, std::string_view name) {
    return named<engine::Sprite>(play, name);
}

/// A launched game whose first screen is the play screen, on a fixed date
/// and a seeded random source, stepped frame by frame. The how-to overlay
/// is marked as seen unless a test says otherwise.
class FallLayerFixture : public GameFixture {
protected:
    /// Frames from the second build stage to the start of play (4.2 s).
    static constexpr int kOpeningFrames = 252;
    /// A cleared month keeps the calendar still for 2.3 s.
    static constexpr int kMonthVisitFrames = 138;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
        engine::Random::seed(7);
        setDate(2027, 3, 10);
        app->saveInitPlay();
    }

    void TearDown() override {
        GameFixture::TearDown();
        engine::Clock::setSource({});
        engine::Random::useSystem();
        engine::TextureCache::instance().removeAllTextures();
        engine::AudioEngine::instance().setDevice(nullptr);
    }

    /// The device clock reads noon of this local date.
    void setDate(int year, int month, int day) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        std::time_t at = std::mktime(&t);
        engine::Clock::setSource([at] { return at; });
    }

    /// Launches with the play screen as the first screen (frame 0).
    FallLayer* launch() {
        app->setStartScreen("FallLayer");
        app->applicationDidFinishLaunching();
        return layer();
    }
    /// Launches and runs the opening: the first chestnut has just been put
    /// on the tree and the clocks have started.
    FallLayer* launchAndPlay() {
        FallLayer* play = launch();
        frames(kOpeningFrames);
        return play;
    }

    /// The play screen of the running scene, or nullptr.
    static FallLayer* layer() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<FallLayer*>(scene->children().front());
    }

    static int64_t frame() { return engine::Director::instance().frame(); }

    // --- the chestnuts and the world, through the peer ------------------------------
    static KuriSprite* chestnutAt(FallLayer* play, size_t index) {
        return FallLayerTestPeer::chestnut(play, index);
    }
    static std::vector<KuriSprite*> chestnuts(FallLayer* play) {
        std::vector<KuriSprite*> out;
        for (size_t i = 0; i < play->chestnutCount(); ++i)
            out.push_back(chestnutAt(play, i));
        return out;
    }
    static b2World* world(FallLayer* play) { return FallLayerTestPeer::world(play); }
    static void fling(FallLayer* play, KuriSprite* kuri, double angle) {
        FallLayerTestPeer::fling(play, kuri, angle);
    }
    /// The tally of the running play (GameApp's is handed it at the play's end).
    static MonthResultData& tally() { return FallLayerTestPeer::model(layer())->tally(); }

    // --- touches --------------------------------------------------------------
    static engine::TouchDispatcher& touches() {
        return engine::Director::instance().touchDispatcher();
    }
    void tap(engine::Vec2 p) {
        touches().queueBegan(0, p);
        frames(1);
        touches().queueEnded(0, p);
        frames(1);
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        touches().queueBegan(0, from);
        frames(1);
        touches().queueMoved(0, to);
        frames(1);
        touches().queueEnded(0, to);
        frames(1);
    }
    /// A point inside a hanging chestnut's hit box.
    static engine::Vec2 onTree(const KuriSprite* kuri) {
        return kuri->treeSprite->position() - engine::Vec2(0, 35);
    }

    // --- chestnuts ----------------------------------------------------------------
    enum class Kind { Normal, Silver, Rare, Dummy, OverRipe };
    /// Makes `kuri` a pickable chestnut of `kind` that stays as it is.
    static void make(KuriSprite* kuri, Kind kind) {
        kuri->state().isDummy = kind == Kind::Dummy;
        kuri->state().isRare = kind == Kind::Rare;
        kuri->state().isSilver = kind == Kind::Silver;
        kuri->state().stage = kind == Kind::OverRipe ? 3 : kind == Kind::Dummy ? 0 : 2;
        kuri->state().ripenTiming = 1 << 30;
    }
    /// Flings `kuri` as `kind` and brings its body down just below the
    /// ground at x metres, then runs frames until the frame step has judged
    /// it (it regrows). False if it was not judged within a few frames.
    bool land(FallLayer* play, KuriSprite* kuri, Kind kind, float x) {
        make(kuri, kind);
        fling(play, kuri, 0);
        b2Body* body = kuri->physicsSprite->getBody();
        // Low enough that the body clears the basket walls (they start at 0.05 m).
        body->SetTransform(b2Vec2(x, -1.0f), 0);
        body->SetLinearVelocity(b2Vec2(0, 0));
        for (int i = 0; i < 4 && kuri->physicsSprite; ++i)
            frames(1);
        return kuri->physicsSprite == nullptr;
    }

    // --- what was heard -------------------------------------------------------------
    struct Sound {
        int64_t frame;
        int id;
    };
    /// The play screen's effects heard so far, in order.
    std::vector<Sound> playSounds() const {
        std::vector<Sound> out;
        for (const auto& line : trace.lines) {
            if (line.find("\"ev\":\"sound\"") == std::string::npos) continue;
            size_t f = line.find("\"f\":");
            size_t s = line.find("sound_play/");
            if (f == std::string::npos || s == std::string::npos) continue;
            out.push_back({std::stoll(line.substr(f + 4)), std::stoi(line.substr(s + 11))});
        }
        return out;
    }
    /// Ids of the play screen's effects heard after the first `skip` ones.
    std::vector<int> soundIdsAfter(size_t skip) const {
        std::vector<int> ids;
        auto all = playSounds();
        for (size_t i = skip; i < all.size(); ++i)
            ids.push_back(all[i].id);
        return ids;
    }

    /// The path of the picture a sprite shows ("" for none).
    static std::string pictureOf(const engine::Sprite* sprite) {
        return sprite && sprite->texture() ? sprite->texture()->path() : "";
    }
    static std::string at2x(std::string name) { return name.insert(name.size() - 4, "@2x"); }
};
