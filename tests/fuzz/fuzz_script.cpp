// Runs an arbitrary script on a small test application with the record on,
// then replays the record: the replay must parse, give the same trace (but
// for `tree` dumps, which are not inputs) and record itself unchanged. Scripts that would run long
// or write pictures are skipped.

#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Trace.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimScript.h"
#include "engine/touch/Touch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
using namespace engine::headless;

namespace {

constexpr int64_t kMostFrames = 2000;

class TestLayer : public Layer {
public:
    const char* typeName() const override { return "TestLayer"; }
};

// One screen whose layer logs every touch, and a clock tick.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& d = Director::instance();
        d.setDesignResolution({320, 480});
        d.setContentScaleFactor(2);
        setAnimationInterval(1.0 / 60);
        auto scene = Scene::create();
        auto layer = makeRef<TestLayer>();
        auto l = TouchListenerOneByOne::create();
        l->onBegan = [](const Touch& t) {
            logTag("test", "began %.9g %.9g", t.location.x, t.location.y);
            return t.location.x < 160;
        };
        l->onMoved = [](const Touch& t) {
            logTag("test", "moved %.9g %.9g", t.location.x, t.location.y);
        };
        l->onEnded = [](const Touch& t) {
            logTag("test", "ended %.9g %.9g", t.location.x, t.location.y);
        };
        layer->addTouchListener(l);
        layer->schedule([](float) { logTag("test", "tick"); }, "tick", 0.25f);
        scene->addChild(layer);
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { logTag("test", "background"); }
    void applicationWillEnterForeground() override { logTag("test", "foreground"); }
};

// The trace but its tree dumps (looks the record does not keep) and its
// process figures (resident memory differs from run to run).
struct Lines : trace::Sink {
    std::vector<std::string> lines;
    void writeLine(std::string_view line) override {
        if (line.find(R"("ev":"tree")") == std::string_view::npos &&
            line.find(R"("ev":"stats")") == std::string_view::npos)
            lines.emplace_back(line);
    }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Simulated frames the script may take at most (wait, frames, until, inputs).
int64_t framesOf(const SimScript& script, bool& writesFiles) {
    int64_t n = 0;
    for (const ScriptCommand& c : script.commands()) {
        switch (c.op) {
        case ScriptOp::Wait:
        case ScriptOp::Frames:
        case ScriptOp::Until:
            n += c.count + 1;
            break;
        case ScriptOp::Drag:
            n += c.count + 1;
            break;
        case ScriptOp::Screenshot:
            writesFiles = true;
            break;
        case ScriptOp::Stall:
            return kMostFrames + 1; // wall time, not frames: too slow to fuzz
        default:
            n += 2;
            break;
        }
        if (n > kMostFrames) return n;
    }
    return n;
}

// One run of `script` recording to `record`; its trace lines.
std::vector<std::string> run(const SimScript& script, const std::string& record) {
    SimOptions options;
    options.record = record;
    options.seed = 7;
    options.startTime = 1'800'000'000;
    Lines sink;
    {
        SimDriver driver(options);
        std::string error;
        if (!driver.open(error)) __builtin_trap();
        trace::setSink(&sink);
        TestApp app;
        if (!driver.launch(app, error)) __builtin_trap();
        (void)driver.run(script);
        if (!driver.finish(&error)) __builtin_trap();
    }
    setLogEcho(false);
    return sink.lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kuri-fuzz-script-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        setLogEcho(false);
        return pattern;
    }();
    SimScript script;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (!script.parse(in, error)) return 0;
    bool writesFiles = false;
    if (framesOf(script, writesFiles) > kMostFrames || writesFiles) return 0;

    const std::string first = dir + "/record.txt", second = dir + "/replay.txt";
    std::vector<std::string> original = run(script, first);
    const std::string record = readAll(first);

    SimScript replay;
    std::istringstream recorded(record);
    if (!replay.parse(recorded, error)) __builtin_trap(); // a record that does not read back
    std::vector<std::string> again = run(replay, second);
    if (again != original) __builtin_trap();
    if (readAll(second) != record) __builtin_trap();
    return 0;
}
