#include "PlayScript.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// The "back taken|ignored" lines of a run, as "F word".
std::vector<std::string> backs(const SimRun& r) {
    std::vector<std::string> out;
    for (const auto& e : r.of("log"))
        if (e["tag"] == "input") {
            std::string text = e["text"];
            if (text.rfind("back ", 0) == 0)
                out.push_back(std::to_string(e["f"].get<int64_t>()) + " " + text.substr(5));
        }
    return out;
}

bool hasPausePopup(const json& tree) {
    const json* screen = playScreen(tree);
    if (!screen) return false;
    for (const auto& child : (*screen)["children"])
        if (child["type"] == "PauseAlert") return true;
    return false;
}

} // namespace

// `back` is Escape: during the opening it is kept, and pauses the play as
// the pause button would (with its click) once the month runs; in play it
// opens the pause popup at once; on the popup its close button, after which
// play goes on. The play screen stays current throughout.
TEST(BackKey, PausesThePlayAndClosesThePopupLikeItsButtons) {
    std::vector<std::string> options = {"--start", "FallLayer", "--date",  "2027-03-04",
                                        "--seed",  "1",         "--store", seenHowtoStore()};
    SimRun r =
        SimRun::run("frames 10\nback\n" + frames(kOpeningFrames) + "tree\nback\nframes 30\n" +
                        "back\nframes 30\ntree\nback\nframes 20\ntree\nexpect FallLayer\n",
                    options);
    ASSERT_EQ(r.status, 0) << r.trace;
    const int64_t closed = 10 + kOpeningFrames;
    const int64_t paused = closed + 30;
    EXPECT_EQ(backs(r), (std::vector<std::string>{"10 kept", std::to_string(closed) + " taken",
                                                  std::to_string(paused) + " taken",
                                                  std::to_string(paused + 30) + " taken"}));
    std::vector<int64_t> kept;
    for (const auto& e : r.of("log"))
        if (e["tag"] == "input" && e["text"] == "kept back taken")
            kept.push_back(e["f"].get<int64_t>());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_LE(kept[0], closed);
    std::vector<int64_t> clicks;
    for (const auto& e : r.of("sound"))
        if (e["file"] == "click.mp3") clicks.push_back(e["f"].get<int64_t>());
    EXPECT_EQ(clicks, (std::vector<int64_t>{kept[0], closed, paused, paused + 30}));
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_TRUE(hasPausePopup(trees[0])) << "the kept back paused the play";
    EXPECT_TRUE(hasPausePopup(trees[1]));
    EXPECT_FALSE(hasPausePopup(trees[2]));
}

// A recorded run keeps its back lines, and replaying the record repeats it.
TEST(BackKey, IsRecordedAndReplayed) {
    namespace fs = std::filesystem;
    fs::path record =
        fs::temp_directory_path() / ("kuri-back-record-" + std::to_string(::getpid()) + ".txt");
    std::vector<std::string> options = {"--start", "FallLayer", "--date",  "2027-03-04",
                                        "--seed",  "1",         "--store", seenHowtoStore()};
    std::vector<std::string> recording = options;
    recording.insert(recording.end(), {"--record", record.string()});
    SimRun original = SimRun::run(frames(kOpeningFrames + 5) + "back\nframes 40\n", recording);
    ASSERT_EQ(original.status, 0) << original.trace;
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nback\n"), std::string::npos) << text.str();
    SimRun replay = SimRun::run(text.str(), options);
    fs::remove(record);
    ASSERT_EQ(replay.status, 0);
    EXPECT_EQ(backs(replay), backs(original));
    EXPECT_EQ(backs(original).size(), 1u);
}
