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

// `back` is Escape: during the opening nothing; in play the pause popup as
// the pause button opens it (with its click); on the popup its close button,
// after which play goes on. The play screen stays current throughout.
TEST(BackKey, PausesThePlayAndClosesThePopupLikeItsButtons) {
    std::vector<std::string> options = {"--start", "FallLayer", "--date",  "2027-03-04",
                                        "--seed",  "1",         "--store", seenHowtoStore()};
    SimRun r =
        SimRun::run("frames 10\nback\n" + frames(kOpeningFrames) + "back\nframes 30\ntree\n" +
                        "back\nframes 20\ntree\nexpect FallLayer\n",
                    options);
    ASSERT_EQ(r.status, 0) << r.trace;
    const int64_t paused = 10 + kOpeningFrames + 30;
    EXPECT_EQ(backs(r), (std::vector<std::string>{"10 ignored",
                                                  std::to_string(10 + kOpeningFrames) + " taken",
                                                  std::to_string(paused) + " taken"}));
    std::vector<int64_t> clicks;
    for (const auto& e : r.of("sound"))
        if (e["file"] == "click.mp3") clicks.push_back(e["f"].get<int64_t>());
    EXPECT_EQ(clicks, (std::vector<int64_t>{10 + kOpeningFrames, paused}));
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_TRUE(hasPausePopup(trees[0]));
    EXPECT_FALSE(hasPausePopup(trees[1]));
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
