/*
 * Plays scripts against a small test application through the headless simulator and checks the
 * status, the frame count and the trace. Many tests go through simulate(), which opens a
 * SimDriver, launches a TestApp whose screen the test fills in, runs the script and reads the
 * trace file back after finish(). The application reports what reached it by logging under the tag
 * "test", and testLines() turns those trace events into short "frame text" strings to compare.
 * Later tests pass a whole command line to runSimulator() and check the exit status, the error
 * text and the files left behind. Director, MainThreadQueue and SettingsStore are shared by the
 * whole process, so state has to be put back between tests.
 */
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/Texture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/Autoplayer.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimOptions.h"
#include "engine/sim/SimRunner.h"
#include "engine/sim/SimScript.h"
#include "engine/touch/Touch.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;
using namespace engine::headless;

namespace {

// The first screen of the test application, and the one it flips to.
class TestLayer : public Layer {
public:
    // The name that `expect` and `until` in a script are compared with, and the one a "scene"
    // trace event reports. The screen goes by its layer's name, although the root node of the tree
    // is a plain Scene.
    const char* typeName() const override { return "TestLayer"; }
};
class OtherLayer : public Layer {
public:
    const char* typeName() const override { return "OtherLayer"; }
};

// Builds a TestLayer screen; the test fills it in.
class TestApp : public Application {
public:
    // `build` may be empty: the command line tests pass nullptr, which makes an empty
    // std::function, and launching then leaves the layer bare.
    explicit TestApp(std::function<void(TestLayer&)> build) : build_(std::move(build)) {}
    // Runs `build_` before the scene starts, so whatever a test adds is in the tree from the first
    // frame on, and anything it logs carries frame 0.
    bool applicationDidFinishLaunching() override {
        auto& d = Director::instance();
        // The expected numbers in the tests rest on these settings: 320 x 480 points at factor 2
        // give a 640 x 960 picture, a 40 x 20 pixel texture measures 20 x 10 points, and 60 frames
        // make one simulated second.
        d.setDesignResolution({320, 480});
        d.setContentScaleFactor(2);
        setAnimationInterval(1.0 / 60);
        auto scene = Scene::create();
        auto layer = makeRef<TestLayer>();
        scene->addChild(layer);
        if (build_) build_(*layer);
        d.runWithScene(scene);
        return true;
    }
    // The log line lands in the trace with the current frame number, which is how a test sees when
    // the call came.
    void applicationDidEnterBackground() override { logTag("test", "background"); }
    void applicationWillEnterForeground() override { logTag("test", "foreground"); }

private:
    std::function<void(TestLayer&)> build_;
};

// Logs every touch that reaches `layer`, with its design point.
void listenToTouches(Node& layer) {
    // Returning true from onBegan takes the touch; the moves and the end that follow are then
    // delivered to this listener too.
    auto l = TouchListenerOneByOne::create();
    l->onBegan = [](const Touch& t) {
        logTag("test", "began %g %g", t.location.x, t.location.y);
        return true;
    };
    l->onMoved = [](const Touch& t) { logTag("test", "moved %g %g", t.location.x, t.location.y); };
    l->onEnded = [](const Touch& t) { logTag("test", "ended %g %g", t.location.x, t.location.y); };
    layer.addTouchListener(l);
}

// A picture button; its callback logs `label`.
MenuItemSprite* addButton(Node& parent, const std::string& picture, const char* label, Vec2 at) {
    // An opaque white picture of 40 x 20 pixels at four bytes each. The name given with the pixels
    // is what `press` matches, so "res/start_button.png" answers to "press start".
    auto texture =
        Texture::createFromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255), picture);
    // The callback keeps the bare `label` pointer, so the text must outlive the item; the callers
    // pass string literals.
    auto item = MenuItemSprite::create(Sprite::createWithTexture(texture), nullptr, nullptr,
                                       [label](Ref*) { logTag("test", "pressed %s", label); });
    item->setPosition(at);
    // Every button gets a Menu of its own, so item->parent() is that Menu. The press test relies
    // on this when it hides or disables the parent of one button without touching the other.
    parent.addChild(Menu::createWithItem(item));
    // The returned pointer does not own the item. It stays usable while the Menu just added to
    // `parent` holds the item, so callers use it only while they build the screen.
    return item.get();
}

// Lines come back without their newline. A file that cannot be opened gives an empty list, which
// then shows up as a failed comparison.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns the whole file with its newlines, and an empty string if it cannot be opened. It also
// reads the PNG, whose bytes pass through unchanged where text and binary mode are the same.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test's own log lines, as "F text".
std::vector<std::string> testLines(const std::vector<std::string>& trace) {
    // Cuts fixed positions out of the JSON instead of parsing it. In
    // {"f":12,"ev":"log","tag":"test","text":"tick"} the marker starts at 7, so substr(5, 2) is
    // "12"; what follows the marker is tick"} and dropping its last two characters leaves "tick",
    // giving "12 tick". The text is not unescaped, so test log lines should stay free of quotes
    // and backslashes.
    std::vector<std::string> out;
    const std::string marker = R"(,"ev":"log","tag":"test","text":")";
    for (const auto& line : trace) {
        size_t at = line.find(marker);
        // Scene changes, tree dumps and log lines with other tags are passed over here.
        if (at == std::string::npos) continue;
        std::string f = line.substr(5, at - 5);
        std::string text = line.substr(at + marker.size());
        out.push_back(f + " " + text.substr(0, text.size() - 2));
    }
    return out;
}

// What simulate() hands back: the script's outcome, the frame the driver had reached, and the
// trace file line by line.
struct SimRun {
    SimResult result;
    int64_t frames = 0;
    std::vector<std::string> trace;
};

// Gives each test fresh singletons and temporary files. Removing a path that was never written
// does no harm, as std::filesystem::remove just returns false for it.
class HeadlessDriver : public ::testing::Test {
protected:
    void TearDown() override {
        Director::instance().reset();
        MainThreadQueue::instance().reset();
        for (const auto& p : files_)
            std::filesystem::remove(p);
    }

    // Builds the path from the running test's name and records it for removal in TearDown(). The
    // same `name` gives the same path within a test, so simulate() calls in a loop reuse one trace
    // file; a test that needs two files at once must ask for two names.
    std::string tempPath(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string path = ::testing::TempDir() + "kuri_sim_" + info->name() + "_" + name;
        files_.push_back(path);
        return path;
    }

    // Launches a TestApp built by `build` and runs `script` with a trace.
    SimRun simulate(const std::string& script, std::function<void(TestLayer&)> build = {},
                    SimOptions options = {}, std::function<void(SimDriver&)> hooks = {}) {
        // The order matters: open the driver, install hooks, launch, run, finish, and only then
        // read the trace. The checks are EXPECT because gtest's ASSERT macros need a function that
        // returns void.
        SimRun run;
        if (options.trace.empty()) options.trace = tempPath("trace.jsonl");
        const std::string tracePath = options.trace;
        SimDriver driver(options);
        std::string error;
        EXPECT_TRUE(driver.open(error)) << error;
        // Hooks go in after open() and before launch, so an answer handler or autoplayer is in
        // place before the first frame.
        if (hooks) hooks(driver);
        TestApp app(std::move(build));
        EXPECT_TRUE(driver.launch(app, error)) << error;
        // The script is parsed after the launch here, and a syntax error becomes status 2, as on
        // the command line. runSimulator() differs: the tests below expect a bad script to stop it
        // before the application is created.
        SimScript parsed;
        std::istringstream in(script);
        if (!parsed.parse(in, error))
            run.result = {2, error};
        else
            run.result = driver.run(parsed);
        run.frames = driver.frame();
        // finish() comes before the read because the trace is compared as a complete file; lines
        // still held by the driver would otherwise be missed.
        driver.finish();
        run.trace = readLines(tracePath);
        return run;
    }

    // Paths handed out by tempPath(). One may be listed several times, in which case the later
    // removals find nothing.
    std::vector<std::string> files_;
};

TEST_F(HeadlessDriver, WaitAndFramesAdvanceWholeFrames) {
    struct Case {
        const char* script;
        int64_t frames;
        std::vector<std::string> ticks;
    } cases[] = {
        {"", 0, {}},
        {"frames 5\nwait 0.2", 17, {"12 tick"}},
        {"wait 0.4", 24, {"12 tick", "24 tick"}},
        {"wait 0.19 # rounds to 11 frames\n\nframes 1", 12, {"12 tick"}},
    };
    for (const auto& c : cases) {
        SimRun run = simulate(c.script, [](TestLayer& layer) {
            layer.schedule([](float) { logTag("test", "tick"); }, "tick", 0.2f);
        });
        EXPECT_EQ(run.result.status, 0) << c.script << ": " << run.result.message;
        EXPECT_EQ(run.frames, c.frames) << c.script;
        EXPECT_EQ(testLines(run.trace), c.ticks) << c.script;
    }
}

// The clock starts at the given date, not the machine's, and moves with the frames. `wait 2.5` is
// 150 frames, so a one second timer fires at 60 and 120 and sees one and two seconds more. The
// line for frame 0 is logged while the screen is built, which shows the date is set before the
// launch.
TEST_F(HeadlessDriver, ClockFollowsTheStartDateAndSimulatedTime) {
    SimOptions options;
    options.startTime = 1'800'000'000;
    SimRun run = simulate(
        "wait 2.5",
        [](TestLayer& layer) {
            logTag("test", "%lld", static_cast<long long>(Clock::now()));
            layer.schedule(
                [](float) { logTag("test", "%lld", static_cast<long long>(Clock::now())); },
                "clock", 1.0f);
        },
        options);
    EXPECT_EQ(testLines(run.trace),
              (std::vector<std::string>{"0 1800000000", "60 1800000001", "120 1800000002"}));
}

// Pins the process to a known time zone so that the expected values hold on any machine, then puts
// the old zone back.
TEST_F(HeadlessDriver, DatesAreReadAsLocalTime) {
    const char* oldTz = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    // A date alone means midnight: 08:30 adds 30600 seconds to 1802217600 and gives 1802248200.
    // The case one second before 1970 yields -1, the value mktime also uses for failure, so a
    // valid date must not be rejected on that value alone. Days outside the month, hour 24, a
    // blank in place of the T and a month without its zero are refused.
    struct Case {
        const char* text;
        bool valid;
        std::time_t expected;
    } cases[] = {
        {"2027-02-10", true, 1802217600},
        {"2027-02-10T08:30:00", true, 1802248200},
        {"2028-02-29T23:59:59", true, 1835481599},
        {"2027-02-29", false, 0},
        {"2027-13-01", false, 0},
        {"2027-02-10T24:00:00", false, 0},
        {"2027-02-10 08:30:00", false, 0},
        {"1969-12-31T23:59:59", true, -1},
        {"1969-07-20T20:17:40", true, -14182940},
        {"1900-01-01", true, -2208988800},
        {"2027-2-10", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        auto t = parseLocalDateTime(c.text);
        EXPECT_EQ(t.has_value(), c.valid) << c.text;
        // Without the check on `t`, a date wrongly refused would be dereferenced while empty; the
        // line above has already reported it.
        if (t && c.valid) {
            EXPECT_EQ(*t, c.expected) << c.text;
        }
    }
    // POSIX zone strings count westwards, so "JST-9" is nine hours ahead of UTC. 08:30 there
    // happens 9 * 3600 = 32400 seconds earlier than 08:30 UTC, hence 1802215800.
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(parseLocalDateTime("2027-02-10T08:30:00"), std::time_t{1802248200 - 9 * 3600});
    // A variable that was unset is removed again, not left as an empty string, since the two can
    // mean different zones.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A flip asked for in frame 10 runs for 30 frames and finishes in frame 40.
TEST_F(HeadlessDriver, UntilWaitsForTheEntryTransitionToFinish) {
    // `until` without a limit runs up to frame 40. A limit of 0.67 s rounds to 40 frames and just
    // suffices; 0.65 s is 39 and fails one frame short. A screen already showing needs no frame at
    // all. `expect OtherLayer` passes at frame 20, in the middle of the flip, so `expect` goes by
    // the incoming screen while `until` also waits for the transition.
    struct Case {
        const char* script;
        int status;
        int64_t frames;
    } cases[] = {
        {"until OtherLayer\nexpect OtherLayer", 0, 40},
        {"until OtherLayer 0.67", 0, 40},
        {"until OtherLayer 0.65", 1, 39},
        {"until TestLayer", 0, 0},
        {"until Nowhere 1", 1, 60},
        {"frames 20\nexpect OtherLayer", 0, 20},
    };
    for (const auto& c : cases) {
        SimRun run = simulate(c.script, [](TestLayer& layer) {
            // 10/60 of a second makes the timer fire in frame 10, the start from which the
            // expected frames are counted.
            layer.scheduleOnce(
                [](float) {
                    auto scene = Scene::create();
                    scene->addChild(makeRef<OtherLayer>());
                    Director::instance().replaceScene(scene, TransitionKind::Flip);
                },
                "flip", 10.0f / 60);
        });
        EXPECT_EQ(run.result.status, c.status) << c.script << ": " << run.result.message;
        EXPECT_EQ(run.frames, c.frames) << c.script;
    }
    // 0.1 s is 6 frames. The message names the script line, the frames spent and the screen
    // actually showing.
    SimRun failed = simulate("until Nowhere 0.1");
    EXPECT_EQ(
        failed.result.message,
        "line 1: until Nowhere: not reached after 6 frames (the current screen is TestLayer)");
    // The scene event is written when the change is asked for, in frame 10, and not when the flip
    // ends in frame 40. Comparing the whole trace also shows that nothing else is written during
    // the transition.
    SimRun flipped = simulate("until OtherLayer", [](TestLayer& layer) {
        layer.scheduleOnce(
            [](float) {
                auto scene = Scene::create();
                scene->addChild(makeRef<OtherLayer>());
                Director::instance().replaceScene(scene, TransitionKind::Flip);
            },
            "flip", 10.0f / 60);
    });
    EXPECT_EQ(flipped.trace, (std::vector<std::string>{
                                 R"({"f":0,"ev":"scene","name":"TestLayer","via":"none"})",
                                 R"({"f":10,"ev":"scene","name":"OtherLayer","via":"flip"})",
                             }));
}

// Each touch command takes one frame, and the event is seen in the frame it runs. A tap is two of
// them, so after `frames 3` it covers frames 4 and 5. A drag of 0.05 s has 3 steps after the down:
// 60,30 is reached by way of 20,10 and 40,20, and the last step is the lift itself.
TEST_F(HeadlessDriver, TouchesArriveAtDesignPointsOnTheRightFrames) {
    struct Case {
        const char* script;
        std::vector<std::string> seen;
    } cases[] = {
        {"tap 100 200", {"1 began 100 200", "2 ended 100 200"}},
        {"frames 3\ntap 1.5 2", {"4 began 1.5 2", "5 ended 1.5 2"}},
        {"drag 0 0 60 30 0.05", {"1 began 0 0", "2 moved 20 10", "3 moved 40 20", "4 ended 60 30"}},
        {"down 5 5\nmove 6 7\nup 8 9", {"1 began 5 5", "2 moved 6 7", "3 ended 8 9"}},
    };
    for (const auto& c : cases) {
        SimRun run = simulate(c.script, [](TestLayer& layer) { listenToTouches(layer); });
        EXPECT_EQ(run.result.status, 0) << c.script << ": " << run.result.message;
        EXPECT_EQ(testLines(run.trace), c.seen) << c.script;
    }
    // The default drag lasts 0.1 s: down, five moves, up.
    SimRun drag = simulate("drag 0 0 60 0", [](TestLayer& layer) { listenToTouches(layer); });
    EXPECT_EQ(
        testLines(drag.trace),
        (std::vector<std::string>{"1 began 0 0", "2 moved 10 0", "3 moved 20 0", "4 moved 30 0",
                                  "5 moved 40 0", "6 moved 50 0", "7 ended 60 0"}));
}

// `press` taps the button it finds: down in frame 1, up in frame 2, which is when the callback
// logs. A candidate is skipped if it or its Menu is hidden or disabled, and the next one below is
// taken. If none is left the command fails and no callback runs.
TEST_F(HeadlessDriver, PressFindsTheTopMostUsableButtonByPicture) {
    // Two buttons show the same picture; the later one is drawn on top.
    // Both sit inside a moved, scaled group so a tap at the local centre
    // would miss them.
    struct Buttons {
        // Borrowed from the tree for the length of one build call; the nodes belong to their
        // menus.
        MenuItemSprite* lower;
        MenuItemSprite* upper;
    };
    struct Case {
        const char* script;
        // Runs at the end of building the screen, so the change is in force before the script's
        // first command.
        std::function<void(Buttons&)> change;
        int status;
        std::vector<std::string> pressed;
    } cases[] = {
        {"press start", [](Buttons&) {}, 0, {"2 pressed upper"}},
        {"press start", [](Buttons& b) { b.upper->setVisible(false); }, 0, {"2 pressed lower"}},
        {"press start", [](Buttons& b) { b.upper->setEnabled(false); }, 0, {"2 pressed lower"}},
        {"press start",
         [](Buttons& b) { b.upper->parent()->setVisible(false); },
         0,
         {"2 pressed lower"}},
        {"press start",
         [](Buttons& b) { static_cast<Menu*>(b.upper->parent())->setEnabled(false); },
         0,
         {"2 pressed lower"}},
        {"press help", [](Buttons&) {}, 0, {"2 pressed help"}},
        // Node names do not steer it: the picture decides.
        {"press start",
         [](Buttons& b) {
             // The names are swapped against the pictures on purpose: a search by name would pick
             // the lower button or the wrong picture.
             b.upper->setName("help");
             b.lower->setName("start");
         },
         0,
         {"2 pressed upper"}},
        {"press start",
         [](Buttons& b) {
             b.upper->setVisible(false);
             b.lower->setEnabled(false);
         },
         1,
         {}},
        {"press nothing_like_it", [](Buttons&) {}, 1, {}},
    };
    for (const auto& c : cases) {
        // Capturing `c` by reference works because simulate() launches the application, and so
        // calls this, before it returns.
        SimRun run = simulate(c.script, [&](TestLayer& layer) {
            auto group = Node::create();
            group->setPosition(40, 30);
            group->setScale(1.5f);
            layer.addChild(group);
            Buttons b{addButton(*group, "res/start_button.png", "lower", {60, 80}),
                      addButton(*group, "res/start_button.png", "upper", {150, 200})};
            addButton(*group, "res/help_button.png", "help", {60, 200});
            c.change(b);
        });
        EXPECT_EQ(run.result.status, c.status) << c.script << ": " << run.result.message;
        EXPECT_EQ(testLines(run.trace), c.pressed) << c.script;
    }
    // With a single disabled button the message counts it as "1 hidden or disabled", which tells a
    // script's writer that the picture exists. It also shows that the label search was tried
    // before giving up.
    SimRun none = simulate("press start", [](TestLayer& layer) {
        addButton(layer, "res/start_button.png", "only", {100, 100})->setEnabled(false);
    });
    EXPECT_EQ(none.result.message, "line 1: press start: no visible, enabled button shows a "
                                   "picture named like \"start\" (1 hidden or disabled), and no "
                                   "visible label reads \"start\"");
}

TEST_F(HeadlessDriver, PressFallsBackToALabelWithExactlyThatText) {
    // Two labels with the same text, the later drawn on top; a button whose
    // picture matches wins over any label.
    struct Case {
        // Blanks around the argument are dropped while those inside count: "press  Second  link "
        // looks for "Second  link" with both inner blanks. For "press start" there is both a label
        // and a button, and the button is taken although the label matches exactly.
        const char* script;
        bool hideUpper;
        int status;
        std::vector<std::string> seen;
    } cases[] = {
        {"press  Second  link ", false, 0, {"1 began 200 300"}},
        {"press Second  link", true, 0, {"1 began 50 100"}},
        {"press Second", false, 1, {}}, // the whole text, not a part
        {"press start", false, 0, {"2 pressed button"}},
    };
    for (const auto& c : cases) {
        SimRun run = simulate(c.script, [&](TestLayer& layer) {
            // A tap on a label is seen through this listener on the layer. For the button case the
            // list expects no "began" line, as the menu takes that touch before the layer would
            // see it.
            listenToTouches(layer);
            for (Vec2 at : {Vec2(50, 100), Vec2(200, 300)}) {
                auto label = Label::createWithSystemFont("Second  link", "", 12, {80, 20});
                label->setPosition(at);
                // Hides just the label at 200,300, the later and so upper one, which leaves the
                // label at 50,100 to be found.
                label->setVisible(!(c.hideUpper && at.x == 200));
                layer.addChild(label);
            }
            auto start = Label::createWithSystemFont("start", "", 12, {80, 20});
            start->setPosition(250, 50);
            layer.addChild(start);
            addButton(layer, "res/start_button.png", "button", {100, 400});
        });
        EXPECT_EQ(run.result.status, c.status) << c.script << ": " << run.result.message;
        // Keeps the lines that tell what was hit and drops the "ended" lines a tap on a label also
        // produces.
        std::vector<std::string> seen;
        for (const std::string& l : testLines(run.trace))
            if (l.find("began") != std::string::npos || l.find("pressed") != std::string::npos)
                seen.push_back(l);
        EXPECT_EQ(seen, c.seen) << c.script;
    }
}

// Compares a complete tree line, so the order of fields and the number format are part of the
// check. Children come in z order: the label with z -1 precedes the sprite with z 2, though it was
// added later. The hidden label is still listed. "name" appears for the named node alone, and
// "quads" is left out where nothing is drawn.
TEST_F(HeadlessDriver, TreeEventDescribesEveryNode) {
    SimRun run = simulate("tree", [](TestLayer& layer) {
        auto texture = Texture::createFromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255),
                                                 "res/kuri.png");
        auto sprite = Sprite::createWithTexture(texture);
        // Position, rotation and scale together fix the child's world point. The child sits at the
        // sprite's lower left corner, (-10,-5) from its centre; scaling y by 2 gives (-10,-10),
        // turning 90 degrees clockwise gives (-10,10), and adding (100,50) gives the expected
        // (90,60).
        sprite->setPosition(100, 50);
        sprite->setRotation(90);
        sprite->setScaleY(2);
        sprite->setOpacity(128);
        // Drawn fully transparent: no quads.
        auto hidden = Sprite::createWithTexture(texture);
        hidden->setOpacity(0);
        sprite->addChild(hidden);
        layer.addChild(sprite, 2, 7);
        auto label = Label::createWithSystemFont("hello", "sans", 12, {80, 20});
        label->setPosition(160, 400);
        label->setVisible(false);
        label->setName("greeting");
        label->setAnchorPoint({0, 1});
        layer.addChild(label, -1);
    });
    // The scene event of the launch and the tree. This is an ASSERT because the next check reads
    // the second element.
    ASSERT_EQ(run.trace.size(), 2u);
    EXPECT_EQ(
        run.trace[1],
        R"({"f":0,"ev":"tree","root":{"type":"Scene","tag":-1,"z":0,"visible":true,)"
        R"("pos":[0.0,0.0],"world":[160.0,240.0],"size":[320.0,480.0],"anchor":[0.5,0.5],"scale":[1.0,1.0],)"
        R"("rotation":0.0,"opacity":255,"children":[)"
        R"({"type":"TestLayer","tag":-1,"z":0,"visible":true,"pos":[0.0,0.0],)"
        R"("world":[160.0,240.0],"size":[320.0,480.0],"anchor":[0.5,0.5],"scale":[1.0,1.0],"rotation":0.0,)"
        R"("opacity":255,"children":[)"
        R"({"type":"Label","name":"greeting","tag":-1,"z":-1,"visible":false,"pos":[160.0,400.0],)"
        R"("world":[160.0,400.0],"size":[80.0,20.0],"anchor":[0.0,1.0],"scale":[1.0,1.0],"rotation":0.0,)"
        R"("opacity":255,"text":"hello","children":[]},)"
        R"({"type":"Sprite","tag":7,"z":2,"visible":true,"pos":[100.0,50.0],)"
        R"("world":[100.0,50.0],"size":[20.0,10.0],"anchor":[0.5,0.5],"scale":[1.0,2.0],"rotation":90.0,)"
        R"("opacity":128,"texture":"res/kuri.png","quads":1,"children":[)"
        R"({"type":"Sprite","tag":-1,"z":0,"visible":true,"pos":[0.0,0.0],)"
        R"("world":[90.0,60.0],"size":[20.0,10.0],"anchor":[0.5,0.5],"scale":[1.0,1.0],"rotation":0.0,)"
        R"("opacity":0,"texture":"res/kuri.png","children":[]}]}]}]}})");
}

#if __has_include("engine/backends/sdl/Screenshot.h")
// Checks the picture's size from the file's own header, without a PNG decoder: the 320 x 480
// design at scale factor 2 must come out as 640 x 960.
TEST_F(HeadlessDriver, ScreenshotIsA640By960Picture) {
    const std::string file = tempPath("shot.png");
    SimRun run = simulate("frames 1\nscreenshot " + file);
    ASSERT_EQ(run.result.status, 0) << run.result.message;
    // PNG signature, then the header chunk: width and height, big-endian.
    std::string png = readText(file);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20,
    // 4 bytes each: 24 bytes must be there before word() may index them.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Joins four bytes, highest first. The cast matters where char is signed: 640 is stored as 00
    // 00 02 80, and 0x80 taken as -128 would set all the upper bits instead of giving 2 * 256 +
    // 128.
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    EXPECT_EQ(word(16), 640u);
    EXPECT_EQ(word(20), 960u);
}
#endif

// Neither command uses up a frame: the calls are logged at frames 2 and 5, and the total stays at
// 2 + 3.
TEST_F(HeadlessDriver, BackgroundAndForegroundReachTheApplicationBetweenFrames) {
    SimRun run = simulate("frames 2\nbackground\nframes 3\nforeground");
    EXPECT_EQ(run.frames, 5);
    EXPECT_EQ(testLines(run.trace), (std::vector<std::string>{"2 background", "5 foreground"}));
}

// The dialog answers from a worker thread that takes its time; the driver
// waits, so the answer lands in the frame right after the request.
TEST_F(HeadlessDriver, AnswersFromAnotherThreadArriveOnTheNextFrame) {
    auto hooks = [](SimDriver& driver) {
        driver.setAnswerHandler([](int button) {
            // Returning false means that nobody took the answer, and the script command then
            // fails.
            if (button > 2) return false;
            auto& queue = MainThreadQueue::instance();
            // Announced here, before the thread exists. Done inside the thread, the driver could
            // look first, find nothing pending and go on without the answer.
            queue.beginPending();
            std::thread([button, &queue] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                // Posted before endPending(), so the work is already queued when the driver stops
                // waiting. The lambda itself runs on the main thread, where logging picks up the
                // frame number.
                queue.post([button] { logTag("test", "answered %d", button); });
                queue.endPending();
            }).detach();
            return true;
        });
    };
    // `answer` takes a frame of its own, the fourth, and the reply is logged there in spite of the
    // 30 ms sleep. The last `frames 1` brings the count to 5.
    SimRun run = simulate("frames 3\nanswer 2\nframes 1", {}, {}, hooks);
    EXPECT_EQ(run.result.status, 0) << run.result.message;
    EXPECT_EQ(run.frames, 5);
    EXPECT_EQ(testLines(run.trace), std::vector<std::string>{"4 answered 2"});

    SimRun refused = simulate("answer 3", {}, {}, hooks);
    EXPECT_EQ(refused.result.message, "line 1: answer 3: no open dialog took the answer");
    // With no handler installed, the command fails the run just as a refused answer does.
    SimRun noHook = simulate("answer 1");
    EXPECT_EQ(noHook.result.status, 1);
}

// Presses and holds for two frames, then lets go, in a loop.
class TappingPlayer : public Autoplayer {
public:
    // Called once per frame while autoplay is on. Of every four calls the first presses and the
    // third lifts, so six frames give down, hold, up, idle, down, hold and end with the finger
    // still on the screen.
    void frame(AutoplayInput& driver) override {
        switch (step_++ % 4) {
        case 0:
            driver.touchDown({30, 40});
            break;
        case 2:
            driver.touchUp({31.25f, 40});
            break;
        }
    }

private:
    // Lives in the player and not the driver, so the same player used for a second run would carry
    // on in the middle of its cycle.
    int step_ = 0;
};

// A record holds what was done, in basic commands: a tap becomes down and up, a drag its separate
// points, a wait its frames, and the player's touches stand as plain commands with no `autoplay`
// line. Played back without the player, it must give the same trace and, recorded again, the same
// record.
TEST_F(HeadlessDriver, ReplayingTheRecordReproducesTheTrace) {
    // Handed to the driver by address, so it is declared out here, where it outlives the run.
    TappingPlayer player;
    auto build = [](TestLayer& layer) {
        listenToTouches(layer);
        layer.schedule([](float) { logTag("test", "tick"); }, "tick", 0.1f);
    };
    // The seed and the start date are not part of the record's text. The replay copies these
    // options to start from the same state.
    SimOptions options;
    options.record = tempPath("record.txt");
    options.seed = 42;
    options.startTime = 1'800'000'000;
    // The player presses in frame 19 and is switched off after 20 with the finger still down; `up
    // 1 1` lifts it, so the record ends with no touch open.
    SimRun original = simulate("frames 2\ntap 10 20\ndrag 0 0 100 33.3 0.05\nbackground\nwait 0.1\n"
                               "foreground\nautoplay on\nframes 6\nautoplay off\nup 1 1\nframes 3",
                               build, options, [&](SimDriver& d) { d.setAutoplayer(&player); });
    ASSERT_EQ(original.result.status, 0) << original.result.message;
    const std::string record = readText(options.record);
    // Coordinates carry as many digits as the float needs to be read back the same: a third of 100
    // is written as 33.333336, and a shorter 33.3333 would move the replayed point.
    EXPECT_EQ(record, "frames 2\ndown 10 20\nup 10 20\ndown 0 0\nmove 33.333336 11.1\n"
                      "move 66.66667 22.2\nup 100 33.3\nbackground\nframes 6\nforeground\n"
                      "down 30 40\nframes 1\nup 31.25 40\nframes 1\ndown 30 40\nframes 1\n"
                      "up 1 1\nframes 3\n");

    // Separate files keep the two runs apart. No hook is passed, so every touch in the replay has
    // to come from the record.
    SimOptions replayOptions = options;
    replayOptions.record = tempPath("record_of_replay.txt");
    replayOptions.trace = tempPath("replay.jsonl");
    SimRun replay = simulate(record, build, replayOptions);
    ASSERT_EQ(replay.result.status, 0) << replay.result.message;
    EXPECT_EQ(replay.trace, original.trace);
    EXPECT_EQ(readText(replayOptions.record), record);
    // The player's touches are in the trace that the replay reproduced.
    auto seen = testLines(original.trace);
    // 2 frames, 2 for the tap, 4 for the drag and 6 for the wait make 14, so the player's first
    // press falls in frame 15 and its lift two frames later.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "15 began 30 40"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "17 ended 31.25 40"), seen.end());
}

class CommandLine : public HeadlessDriver {
protected:
    // Runs the whole program with `args` after the program name.
    int main(std::vector<std::string> args, const std::string& stdinText = "") {
        // Stands in for the program name that a real argv starts with. It goes in before the
        // pointers are taken, since changing `args` afterwards could leave them dangling.
        args.insert(args.begin(), "kuri-sim");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in(stdinText);
        // Cleared on every call, so a test that loops over cases sees the output of the latest run
        // alone.
        out_.str("");
        err_.str("");
        launched_ = false;
        return runSimulator(
            static_cast<int>(argv.size()), argv.data(),
            [this](SimDriver&) {
                // Set when runSimulator() asks for the application, which lets a test tell an
                // error found beforehand from one during the run.
                launched_ = true;
                return std::make_unique<TestApp>(nullptr);
            },
            in, out_, err_);
    }
    std::ostringstream out_, err_;
    // True if the latest main() call got as far as creating the application.
    bool launched_ = false;
};

TEST_F(CommandLine, ExitStatusSaysHowTheRunEnded) {
    // Nothing is written to this path; it gives the missing script a name that the message must
    // repeat.
    const std::string script = tempPath("script.txt");
    // `stderrHas` is a piece of the expected message, and an empty one matches anything. After
    // `quit` the failing `expect` is not reached, hence 0. /dev/full can be opened but refuses the
    // data, so that failure turns up during the run and gives 1, whereas a file in a folder that
    // does not exist fails on opening and gives 2. The `tap 1 1` makes sure the record has
    // something to write.
    struct Case {
        std::vector<std::string> args;
        const char* stdinText;
        int status;
        const char* stderrHas;
    } cases[] = {
        {{"-"}, "frames 2\ntree\n", 0, ""},
        {{}, "", 0, ""},
        {{"-"}, "quit\nexpect Nowhere", 0, ""},
        {{"-"}, "expect Nowhere", 1, "line 1: expect Nowhere: the current screen is TestLayer"},
        {{"-"}, "autoplay on", 1, "line 1: autoplay: no autoplay player is installed"},
        {{"-"}, "screenshot /nonexistent-dir/shot.png", 1, "line 1: screenshot"},
        {{"-"}, "frames 2\njump 3", 2, "line 2: unknown command \"jump\""},
        {{"-"}, "frames", 2, "line 1: bad arguments, usage: frames N"},
        {{"-"}, "tap 1 x", 2, "line 1: bad arguments, usage: tap X Y"},
        {{"-"}, "wait -1", 2, "line 1: bad arguments"},
        {{"-"}, "until TopScene 0", 2, "line 1: bad arguments"},
        {{"-"}, "autoplay maybe", 2, "line 1: bad arguments"},
        {{"-"}, "tree now", 2, "line 1: bad arguments"},
        {{script + ".missing"}, "", 2, "script.txt.missing"},
        {{"--date", "2027-02-30", "-"}, "", 2, "--date"},
        {{"--seed", "-4", "-"}, "", 2, "--seed"},
        {{"--frobnicate"}, "", 2, "frobnicate"},
        {{"--trace", "/nonexistent-dir/trace.jsonl"}, "", 2, "--trace"},
        // What cannot be written fails the run.
        {{"--trace", "/dev/full", "-"}, "frames 2", 1, "--trace \"/dev/full\": cannot be written"},
        {{"--record", "/dev/full", "-"}, "tap 1 1", 1, "--record \"/dev/full\": cannot be written"},
        {{"-"}, "screenshot /dev/full", 1, "line 1: screenshot /dev/full"},
        // An empty value is never taken for the default.
        {{"--date", "", "-"}, "", 2, "--date: an empty value; expected YYYY-MM-DD"},
        {{"--seed", "", "-"}, "", 2, "--seed: an empty value; expected a number"},
        {{"--store", "", "-"}, "", 2, "--store: an empty value"},
        {{"--trace", "", "-"}, "", 2, "--trace: an empty value"},
        {{"--record", "", "-"}, "", 2, "--record: an empty value"},
        {{"--resources", "", "-"}, "", 2, "--resources: an empty value"},
        {{"--start", "", "-"}, "", 2, "--start: an empty value"},
        {{""}, "", 2, "the script: an empty value"},
        {{"--store", ::testing::TempDir(), "-"}, "", 2, "is a folder"},
    };
    for (const auto& c : cases) {
        std::string what = c.stdinText;
        for (const auto& a : c.args)
            what += " " + a;
        EXPECT_EQ(main(c.args, c.stdinText), c.status) << what << "\n" << err_.str();
        EXPECT_NE(err_.str().find(c.stderrHas), std::string::npos) << what << "\n" << err_.str();
        if (c.status == 2) {
            EXPECT_FALSE(launched_) << what;
        }
        // Makes up for the empty `stderrHas` of these cases: a successful run must print nothing
        // at all to the error stream.
        if (c.status == 0) {
            EXPECT_EQ(err_.str(), "") << what;
        }
    }
}

TEST_F(CommandLine, TraceGoesToTheFileOrStandardOutput) {
    const std::string script = tempPath("script.txt");
    // The temporary stream closes at the end of the statement, so the script is on disk before
    // main() opens it.
    std::ofstream(script) << "frames 3\nexpect TestLayer\n";
    const std::string trace = tempPath("trace.jsonl");
    EXPECT_EQ(main({"--seed", "1", "--date", "2027-02-10", "--trace", trace, script}), 0)
        << err_.str();
    // One line in all: running frames and passing an `expect` leave no trace events.
    EXPECT_EQ(readLines(trace),
              std::vector<std::string>{R"({"f":0,"ev":"scene","name":"TestLayer","via":"none"})"});
    ::testing::internal::CaptureStdout();
    // `--trace -` is looked for on the process's real standard output, captured by gtest, and not
    // in `out_`. The second "-" is the script, read from the input stream.
    EXPECT_EQ(main({"--trace", "-", "-"}, "frames 1\ntree"), 0) << err_.str();
    std::string printed = ::testing::internal::GetCapturedStdout();
    // Only the start of the output is compared, enough to show both events and their order without
    // repeating the whole tree.
    const std::string expected = R"({"f":0,"ev":"scene","name":"TestLayer","via":"none"})"
                                 "\n{\"f\":1,\"ev\":\"tree\",\"root\":{\"type\":\"Scene\"";
    EXPECT_EQ(printed.substr(0, expected.size()), expected);
}

// Calls runSimulator() directly because the factory has to look at the driver's options, which
// main() does not pass on. The file must exist when the application is created and be gone after
// the run, even though something was written to it.
TEST_F(CommandLine, WithoutStoreTheApplicationGetsAFreshTemporaryFile) {
    std::vector<const char*> argv{"kuri-sim", "--start", "HelpScene"};
    std::istringstream in;
    std::string store, start;
    bool existed = false;
    int status = runSimulator(
        static_cast<int>(argv.size()), argv.data(),
        [&](SimDriver& driver) {
            store = driver.options().store;
            start = driver.options().start;
            existed = std::filesystem::is_regular_file(store);
            std::ofstream(store) << "written by the game";
            return std::make_unique<TestApp>(nullptr);
        },
        in, out_, err_);
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_EQ(start, "HelpScene");
    EXPECT_TRUE(existed) << store;
    EXPECT_FALSE(std::filesystem::exists(store)) << store;
}

// An empty result from parseSimOptions() means go on; otherwise it holds the exit status, with the
// reason in `message`.
TEST(SimOptionsTest, DefaultsComeFromTheBuildAndTheClock) {
    // Parsed twice with the same arguments, since one result alone could not show that the default
    // seed differs from run to run.
    SimOptions a, b;
    std::string message;
    const char* argv[] = {"kuri-sim"};
    ASSERT_FALSE(parseSimOptions(1, argv, a, message).has_value()) << message;
    ASSERT_FALSE(parseSimOptions(1, argv, b, message).has_value()) << message;
    // Both sides are normalised first, so a trailing part such as ".." in the build's path does
    // not count as a difference.
    EXPECT_EQ(std::filesystem::weakly_canonical(a.resources),
              std::filesystem::weakly_canonical(KURI_RESOURCE_DIR));
    EXPECT_NEAR(static_cast<double>(a.startTime), static_cast<double>(std::time(nullptr)), 5);
    EXPECT_NE(a.seed, b.seed);
    EXPECT_TRUE(a.store.empty());
    EXPECT_TRUE(a.script.empty());

    // The seed is the largest 64-bit unsigned value, which a signed or floating point parse would
    // lose. The paths need not exist, as parsing just stores them.
    const char* full[] = {"kuri-sim",
                          "--resources",
                          "/r",
                          "--store",
                          "/s.db",
                          "--seed",
                          "18446744073709551615",
                          "--trace",
                          "-",
                          "--start",
                          "FallLayer",
                          "--record",
                          "/rec.txt",
                          "play.txt"};
    SimOptions c;
    ASSERT_FALSE(parseSimOptions(14, full, c, message).has_value()) << message;
    EXPECT_EQ(c.resources, "/r");
    EXPECT_EQ(c.store, "/s.db");
    EXPECT_EQ(c.seed, 18446744073709551615ull);
    EXPECT_EQ(c.trace, "-");
    EXPECT_EQ(c.start, "FallLayer");
    EXPECT_EQ(c.record, "/rec.txt");
    EXPECT_EQ(c.script, "play.txt");
    EXPECT_TRUE(c.settings.empty());
    EXPECT_TRUE(c.webBase.empty());
}

TEST(SimOptionsTest, SetAndWebBaseAreTakenAndChecked) {
    const char* argv[] = {"kuri-sim",
                          "--set",
                          "best_self_price=-1500",
                          "--set",
                          "init=true",
                          "--web-base",
                          "http://127.0.0.1:9/pages",
                          "--set",
                          "has_collection_3=2147483647",
                          "play.txt"};
    SimOptions o;
    std::string message;
    ASSERT_FALSE(parseSimOptions(10, argv, o, message).has_value()) << message;
    using S = SimOptions::StoredSetting;
    // The middle field marks a boolean: "init=true" is kept as true with the value 1, while plain
    // numbers have it false. 2147483647 is the top of the 32-bit range.
    EXPECT_EQ(o.settings, (std::vector<S>{{"best_self_price", false, -1500},
                                          {"init", true, 1},
                                          {"has_collection_3", false, 2147483647}}));
    EXPECT_EQ(o.webBase, "http://127.0.0.1:9/pages");
    EXPECT_EQ(o.script, "play.txt") << "a --set takes one value";

    // What the store cannot hold: a value out of range, a key over its limit.
    const std::string longest = std::string(1024, 'k') + "=1";
    const std::string tooLong = std::string(1025, 'k') + "=1";
    const char* longestArgs[] = {"kuri-sim", "--set", longest.c_str()};
    SimOptions fits;
    EXPECT_FALSE(parseSimOptions(3, longestArgs, fits, message).has_value()) << message;
    // Covers an empty key, a missing or empty value, words and fractions, one step beyond either
    // end of the 32-bit range, capitals in TRUE and a trailing blank.
    for (const char* bad : {"=1", "key", "key=", "key=yes", "key=1.5", "key=2147483648",
                            "key=-2147483649", "key=TRUE", "key=1 ", tooLong.c_str()}) {
        const char* args[] = {"kuri-sim", "--set", bad};
        SimOptions x;
        EXPECT_EQ(parseSimOptions(3, args, x, message), std::optional<int>(2)) << bad;
        EXPECT_NE(message.find("--set"), std::string::npos) << message;
    }
    // Refused are another scheme, an address without a scheme, and one with a query part.
    for (const char* bad : {"ftp://127.0.0.1", "127.0.0.1", "http://127.0.0.1/?q"}) {
        const char* args[] = {"kuri-sim", "--web-base", bad};
        SimOptions x;
        EXPECT_EQ(parseSimOptions(3, args, x, message), std::optional<int>(2)) << bad;
        EXPECT_NE(message.find("--web-base"), std::string::npos) << message;
    }
}

TEST_F(HeadlessDriver, StoredSettingsAreWrittenBeforeTheGameLaunches) {
    // A store of the test's own, never the user's.
    SettingsStore::openShared(tempPath("store.sqlite"));
    SimOptions options;
    // "review_count" is given twice and the later value, 7, must win.
    options.settings = {{"review_count", false, 1}, {"init", true, 1}, {"review_count", false, 7}};
    SimRun run = simulate(
        "",
        [](TestLayer&) {
            // Runs during the launch, so it proves that the settings are stored by then. The
            // default of -1 would show up in the log if the key were missing.
            auto& store = SettingsStore::shared();
            logTag("test", "launch sees %d %d", store.getInt("review_count", -1),
                   store.getBool("init", false) ? 1 : 0);
        },
        options);
    EXPECT_EQ(testLines(run.trace), std::vector<std::string>{"0 launch sees 7 1"});
    // Lets go of the file before TearDown() deletes it, and keeps later tests from using this
    // shared store.
    SettingsStore::shared().openInMemory();
}

} // namespace

namespace {

// Runs the program with the screens and resources `program` accepts.
int runWith(const engine::headless::SimProgram& program, std::vector<std::string> args,
            std::string& err, bool& launched) {
    // Does the work of CommandLine::main() for the plain tests, with a SimProgram added. The
    // script is just `quit`, so an accepted command line launches and ends at once with status 0.
    args.insert(args.begin(), "kuri-sim");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::istringstream in("quit");
    std::ostringstream out, errors;
    launched = false;
    int status = runSimulator(
        static_cast<int>(argv.size()), argv.data(),
        [&](SimDriver&) {
            launched = true;
            return std::make_unique<TestApp>(nullptr);
        },
        in, out, errors, program);
    err = errors.str();
    return status;
}

} // namespace

TEST(SimProgramTest, StartScreensAndResourceRootsAreCheckedAgainstTheProgram) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::string root = ::testing::TempDir() + "kuri_sim_root_" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/res");
    std::filesystem::create_directories(root + "/empty");
    std::ofstream(root + "/res/a.png") << "x";
    // First the start screens the program knows, then the files that a resource root must contain.
    SimProgram program{{"TopScene", "FallLayer"}, {"res/a.png", "fonts/f.ttf"}};
    // The default root is checked like a given one, and the first file missing in list order is
    // named. The root in the "Nowhere" case also lacks its font, yet the message is about the
    // screen, so that check comes first. Pointing at the res folder itself fails, because the
    // names are looked up relative to the root.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--start", "FallLayer", "-"}, 2, "does not hold the game's resources (no res/a.png)"},
        {{"--resources", root, "-"}, 2, "(no fonts/f.ttf)"},
        {{"--resources", root + "/empty", "-"}, 2, "(no res/a.png)"},
        {{"--resources", root, "--start", "Nowhere", "-"},
         2,
         "--start: no screen named \"Nowhere\"; the screens are: TopScene, FallLayer"},
        {{"--resources", root + "/res", "-"},
         2,
         "does not hold the game's resources (no res/a.png)"},
    };
    for (const auto& c : cases) {
        std::string err;
        bool launched = true;
        EXPECT_EQ(runWith(program, c.args, err, launched), c.status) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(launched);
    }
    // With the missing font added, a root that was refused above is accepted, which ties the
    // refusals to that file.
    std::filesystem::create_directories(root + "/fonts");
    std::ofstream(root + "/fonts/f.ttf") << "x";
    std::string err;
    bool launched = false;
    EXPECT_EQ(runWith(program, {"--resources", root, "--start", "FallLayer", "-"}, err, launched),
              0)
        << err;
    EXPECT_TRUE(launched);
    std::filesystem::remove_all(root);
}

// Error messages repeat the user's input, which may be very long or hold terminal control codes.
// Whatever is passed, the message must stay short, on one line, and free of raw control
// characters.
TEST(SimProgramTest, MessagesQuoteAShortEscapedPieceOfTheBadInput) {
    const std::string huge(100000, 'x');
    // Holds an escape sequence that clears a terminal, a bell and a newline, so the quoted text
    // needs escaping in several places.
    const std::string control = "a\x1b[2J\x07\nb";
    struct Case {
        std::vector<std::string> args;
        std::string script;
    } cases[] = {
        {{"--date", huge, "-"}, ""},
        {{"--seed", huge, "-"}, ""},
        {{"--date", control, "-"}, ""},
        {{"--start", huge, "-"}, ""},
        {{"--no-such-option-" + huge}, ""},
        {{"-"}, huge + " 1 2"},
        {{"-"}, "\x1b[2J 1 2"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "kuri-sim");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in(c.script);
        std::ostringstream out, err;
        // One known screen makes the program check `--start`, while the empty file list keeps the
        // resource check out of the way.
        SimProgram program{{"TopScene"}, {}};
        EXPECT_EQ(runSimulator(
                      static_cast<int>(argv.size()), argv.data(),
                      [](SimDriver&) { return std::make_unique<TestApp>(nullptr); }, in, out, err,
                      program),
                  2);
        const std::string text = err.str();
        EXPECT_LT(text.size(), 400u) << text.substr(0, 400);
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
        // Exactly one newline, the one ending the message. A newline copied raw from the input
        // would make it two.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// A run without `--store` clears out temporary stores whose process is gone. The process id in the
// file name decides: the dead one's files go, those of a live process stay, and a name without an
// id is left alone.
TEST(SimTemporaryStore, StoresLeftByKilledRunsAreRemoved) {
    namespace fs = std::filesystem;
    // A folder of its own, so the cleanup under test works on just the files placed here.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("kuri_sim_tmp_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing the buffers it shares in copy
    // with the test program. The waitpid that follows reaps it; until then its id would still
    // count as an existing process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0); // a process id no run has any more
    const std::string dead = "kuri-sim-store-" + std::to_string(child) + "-abc123";
    // The parent of the test process serves as a run still going, as its id belongs to a living
    // process.
    const std::string alive = "kuri-sim-store-" + std::to_string(::getppid()) + "-def456";
    // The -wal and -shm files are what SQLite keeps beside a database, and they have to go
    // together with the store.
    for (const std::string& name :
         {dead, dead + "-wal", dead + "-shm", alive, std::string("kuri-sim-store-notes")})
        std::ofstream(dir / name) << "left";

    const char* saved = std::getenv("TMPDIR");
    // Copied before TMPDIR is changed, since the pointer from getenv need not survive that.
    const std::string savedValue = saved ? saved : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    std::vector<const char*> argv{"kuri-sim"};
    std::istringstream in;
    std::ostringstream out, err;
    std::string store;
    int status = runSimulator(
        static_cast<int>(argv.size()), argv.data(),
        [&](SimDriver& driver) {
            store = driver.options().store;
            return std::make_unique<TestApp>(nullptr);
        },
        in, out, err);
    // Put back before the checks, and removed if it was unset, so later tests do not pick up a
    // folder that is about to be deleted.
    saved ? ::setenv("TMPDIR", savedValue.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(status, 0) << err.str();
    // Confirms that the run really used TMPDIR; otherwise the checks below would say nothing about
    // the cleanup.
    EXPECT_EQ(fs::path(store).parent_path(), dir);
    for (const std::string& gone : {dead, dead + "-wal", dead + "-shm"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    EXPECT_TRUE(fs::exists(dir / alive)) << "its run may still be going";
    EXPECT_TRUE(fs::exists(dir / "kuri-sim-store-notes"));
    EXPECT_FALSE(fs::exists(store)) << "this run's own store goes at its end";
    fs::remove_all(dir);
}
