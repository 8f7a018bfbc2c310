/*
 * Drives the game in process with seeded input from one chosen screen and reports the first thing
 * that goes wrong. run() counts the live objects of a settled engine, turns the settings into
 * simulator options, steps the storm until enough frames have passed, tears everything down and
 * counts again. The Director and the sprite cache are singletons shared by successive runs, so
 * runs must follow one another and both counts must be taken in the same settled state.
 * progressFor() and replayCommand() depend on their arguments alone, which lets a caller rebuild a
 * run from its seed and settings.
 */
#include "ScreenStorm.h"

#include "App/ScreenRegistry.h"
#include "KuriAutoplayer.h"
#include "SimApplication.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/sim/SimDriver.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

using engine::Director;

// Everything the engine keeps between runs that may hold objects: the
// scene, the caches and the view.
int64_t settledLiveCount() {
    // Used before and after a run, so both counts are taken with the same things emptied. Anything
    // a later engine cache holds on to must be released here too, or it will be reported as an
    // object that outlived the run.
    Director& director = Director::instance();
    director.reset();
    director.purgeCachedData();
    engine::SpriteFrameCache::instance().removeAll();
    director.setView(nullptr);
    return engine::Ref::liveCount();
}

const char* currentScreen() {
    engine::Scene* scene = Director::instance().runningScene();
    return scene ? scene->screenName() : "";
}

// A registered name is not enough: the entry must also have a create function.
bool inTable(const char* name) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::find(name);
    return entry && entry->create;
}

// A fresh empty store file, removed with its companions at the end.
class TempStore {
public:
    TempStore() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/kuri-storm-XXXXXX";
        // mkstemp() replaces the X's in the buffer and creates the file, so the pattern holds the
        // real name only after it succeeds. On failure path stays empty, which run() checks and
        // the destructor skips.
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path = pattern;
        }
    }
    ~TempStore() {
        // Besides the file itself (the empty suffix), these are the names SQLite gives its side
        // files.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (!path.empty()) ::unlink((path + suffix).c_str());
    }
    std::string path;
};

} // namespace

ScreenStorm::Outcome ScreenStorm::run(const Settings& s) {
    namespace sim = engine::headless;
    Outcome out;
    // Returns a copy of the outcome as filled in so far, with ok still false and the message
    // prefixed by the director's current frame.
    auto fail = [&out](const std::string& why) {
        out.failure = "frame " + std::to_string(Director::instance().frame()) + ": " + why;
        return out;
    };
    out.liveBefore = settledLiveCount();
    if (!inTable(s.screen.c_str())) return fail(s.screen + " is not a screen of the table");
    std::optional<std::time_t> start = sim::parseLocalDateTime(s.date);
    if (!start) return fail("bad date " + s.date);
    // Declared outside the block below, so the file is unlinked only after the driver that uses it
    // has been destroyed.
    TempStore store;
    if (store.path.empty()) return fail("cannot create a temporary store");

    sim::SimOptions options;
    options.resources = sim::defaultResourceDir();
    options.store = store.path;
    options.startTime = *start;
    options.seed = s.seed;
    options.start = s.screen;
    options.record = s.record;
    options.trace = s.trace;
    options.frameBudgetMs = s.frameBudgetMs;
    for (const std::string& text : s.sets) {
        std::optional<sim::SimOptions::StoredSetting> setting = sim::parseStoredSetting(text);
        if (!setting) return fail("bad stored setting " + text);
        options.settings.push_back(*setting);
    }
    {
        // The inner block destroys the storm, the application, the driver and the player, in that
        // order, before the live objects are counted again. Moving the count inside would include
        // what they still hold.
        KuriAutoplayer player;
        sim::SimDriver driver(options);
        std::string error;
        if (!driver.open(error)) return fail(error);
        std::unique_ptr<engine::Application> app = makeSimApplication(driver, player);
        if (!driver.launch(*app, error)) return fail("launch: " + error);
        // Every frame is drawn, as in the window: a fault in drawing is
        // found in the frame that has it.
        engine::Director::instance().setDrawsEveryFrame(true);
        out.reached.insert(currentScreen());
        sim::InputStorm storm(driver, s.seed);
        storm.setAutoplay(s.autoplay);
        // The limit is in the driver's frames, not in storm steps.
        while (driver.frame() < s.frames) {
            if (!storm.step(error)) {
                out.longest = driver.longestFrame();
                driver.finish();
                return fail(error);
            }
            out.reached.insert(currentScreen());
            if (!inTable(currentScreen())) {
                // The name is copied before finish(), so the message does not depend on the scene
                // still being there.
                std::string name = currentScreen();
                driver.finish();
                return fail("the current screen \"" + name + "\" is not one of the table's");
            }
        }
        out.frames = driver.frame();
        out.longest = driver.longestFrame();
        out.endScreen = currentScreen();
        out.counts = storm.counts();
        driver.finish();
    }
    out.liveAfter = settledLiveCount();
    // A difference either way fails: 120 before and 123 after reports 3, while 118 after reports
    // -2, objects that were there before and are gone.
    if (out.liveAfter != out.liveBefore)
        return fail(std::to_string(out.liveAfter - out.liveBefore) +
                    " objects outlived the run (live count " + std::to_string(out.liveBefore) +
                    " before, " + std::to_string(out.liveAfter) + " after)");
    out.ok = true;
    return out;
}

std::vector<std::string> ScreenStorm::progressFor(uint64_t seed) {
    if (seed % 2 == 0) return {};
    std::vector<std::string> sets = {"init=true", "init_play=true", "init_collection=true",
                                     "init_ura_collection=true", "best_self_price=15400"};
    // Raw mt19937 output is fixed by the C++ standard, so a seed gives the same progress with any
    // standard library. A number is drawn for every id whether or not the entry is added; changing
    // the first loop's range therefore shifts the draws of the second and changes what existing
    // seeds mean.
    std::mt19937 pick(static_cast<uint32_t>(seed));
    for (int id = 0; id < 16; ++id)
        if (pick() % 2) sets.push_back("has_collection_" + std::to_string(id) + "=1");
    for (int id = 0; id < 13; ++id)
        if (pick() % 3 == 0) sets.push_back("has_ura_collection_" + std::to_string(id) + "=1");
    return sets;
}

std::string ScreenStorm::replayCommand(const Settings& s, const std::string& kuriSim) {
    // kuriSim is put first as it stands, so a caller may append further options to it, as the
    // storm test does with --trace. Without a record file the word SCRIPT stands in its place.
    std::string cmd = kuriSim + " --start " + s.screen + " --seed " + std::to_string(s.seed) +
                      " --date " + s.date;
    for (const std::string& set : s.sets)
        cmd += " --set " + set;
    return cmd + " " + (s.record.empty() ? "SCRIPT" : s.record);
}
