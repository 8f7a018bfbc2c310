#pragma once

#include "App/GameSound.h"
#include "App/Session.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Application.h"

#include <memory>
#include <string>

/// The application object: configures the view at launch, moves between
/// the screens (handing each the session), reacts to background and
/// foreground, and keeps the session of the running game. There is one for
/// the whole process.
class AbstractViewLayer;

class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    /// The one application object.
    static GameApp* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// The running screen's back action (its top-most popup first). While
    /// a screen transition or the screen holds input it is kept, and acted
    /// on once input returns (several kept backs are one).
    engine::BackAnswer applicationDidRequestBack() override;
    /// The running screen's page turn or scroll (its top-most popup
    /// first); nothing during a screen transition.
    bool applicationDidRequestPage(const engine::PageRequest& request) override;
    void initGLContextAttrs() override;

    // --- navigation (each replaces the running screen) ----------------------
    /// The title screen with the flip, after counting down "should_news_count".
    void showMain();
    /// A fresh tally, then the play screen with the flip.
    void showFall();
    void showResult();
    /// n = 1 the plates screen, anything else the summary, by cross-fade.
    void showResultSecne(int n);
    void showCollection();
    void showUraCollection();
    void showHelp();
    void transitionSceneFlip(engine::RefPtr<engine::Scene> scene);
    /// Makes the screen table's entry `name` current by `via`; false (and a
    /// log line) when nothing changed.
    bool openScreen(const std::string& name, engine::TransitionKind via);

    /// Which screen launch makes current instead of the usual first one
    /// (the programs' --start); empty for the usual.
    void setStartScreen(std::string name) { startScreen_ = std::move(name); }
    /// Builds the named screen in a new scene with the session; nullptr
    /// when there is no such screen (or it failed to build).
    engine::RefPtr<engine::Scene> createScreen(const std::string& name);

    // --- analytics ------------------------------------------------------------
    void sendTrackPageview(const std::string& name);
    void sendTrackEvent(const std::string& category, const std::string& action,
                        const std::string& label);

    // --- stored progress and settings -----------------------------------------
    bool getInit();
    void saveInit();
    bool getInitPlay();
    void saveInitPlay();
    bool getInitCollection();
    void saveInitColletion();
    bool getInitUraCollection();
    void saveInitUraColletion();
    int getReviewCount();
    void saveReviewCount(int n);
    int getShouldNewsCount();
    void saveShouldNewsCount(int n);
    /// Where the final result screen's interstitial cycle stands.
    int getResultAdCount();
    void saveResultAdCount(int n);
    bool getSeEnable();
    /// Toggles the sound-effect switch.
    void saveSeEnable();
    int getBestSelf();
    void saveBestSelf(int price);
    bool getHasCollection(int id);
    int getHasCollectionCount(int id);
    /// Counts one more award of normal collection entry `id`.
    void saveHasCollection(int id);
    bool getHasUraCollection(int id);
    int getHasUraCollectionCount(int id);
    void saveHasUraCollection(int id);

    // --- sound effects ----------------------------------------------------------
    /// Does nothing: effects load on first play.
    void loadSoundEffect() {}
    void unloadSoundEffect() {}
    /// Plays effect `id` of the table once, when effects are switched on.
    void playSoundEffect(int id);
    void playSoundEffect(GameSound sound) { playSoundEffect(static_cast<int>(sound)); }
    void _playSoundEffect(int) {}
    /// The file of effect `id`, or nullptr outside the table.
    static const char* soundEffectFile(int id);

    // --- the session ---------------------------------------------------------------
    /// What the screens hand each other: the play's tally, the entry it
    /// earned, the basket it uses.
    Session& session() { return session_; }
    /// The tally of the current (or last finished) harvest.
    MonthResultData& monthResultData() { return session_.monthResultData; }
    /// Number of the collection entry the last harvest awarded.
    int collectionId() const { return session_.collectionId; }
    /// The current play uses the large basket.
    bool isLargeBasket() const { return session_.isLargeBasket; }

private:
    // --- back and page requests (GameAppInput.cpp) ---------------------------
    /// The screen drawn on top in the running scene, or nullptr.
    static AbstractViewLayer* topScreen();
    /// A transition runs or the top screen holds input.
    static bool inputHeld();
    /// The top screen's back; true when something took it.
    static bool answerBack();
    /// Tries a kept back on every frame of `scene` until input returns.
    void keepBack(engine::Scene* scene);
    void onKeptBackFrame(engine::Scene* scene);

    Session session_;
    std::string startScreen_;
};
