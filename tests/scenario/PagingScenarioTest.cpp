// The wheel, Page Up/Down, Left/Right and the collection's arrows turn the
// help and collection pages and scroll the app-list page, in kuri-sim as in
// the window.
#include "SimRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The content offset x of the first scroll view of a tree dump.
std::optional<float> scrollX(const json& node) {
    // The position read is that of the scroll view's first child, which moves left as the view
    // scrolls forward, so later pages give negative values. A scroll view without children falls
    // through to the search below.
    if (node.value("type", "") == "ScrollView" && !node["children"].empty())
        return node["children"][0]["pos"][0].get<float>();
    // Depth first, so the first match in tree order wins, and an empty result means no scroll view
    // was found.
    if (auto c = node.find("children"); c != node.end())
        for (const auto& child : *c)
            if (auto x = scrollX(child)) return x;
    return std::nullopt;
}

// The "<input> turned|ignored" lines of a run.
std::vector<std::string> pages(const SimRun& r) {
    std::vector<std::string> out;
    for (const auto& e : r.of("log"))
        if (e["tag"] == "input") {
            std::string text = e["text"];
            // Log order is kept, so comparing the list also checks the order in which the inputs
            // were handled.
            if (text.ends_with(" turned") || text.ends_with(" ignored")) out.push_back(text);
        }
    return out;
}

// One input and its outcome. Pages are 320 units wide, so the third page rests at -640.
struct Step {
    const char* input;
    /// The offset x once it has come to rest.
    float x;
};

void expectPaging(const std::string& screen, const std::vector<std::string>& options,
                  const std::vector<Step>& steps, const std::vector<std::string>& heard) {
    std::string script = "until " + screen + "\n";
    // The half second lets the scroll end before the dump. Each step dumps one tree, which is why
    // trees[i] below belongs to steps[i].
    for (const Step& s : steps)
        script += std::string(s.input) + "\nwait 0.5\ntree\n";
    std::vector<std::string> all = {"--start", screen, "--set", "init=true"};
    all.insert(all.end(), options.begin(), options.end());
    SimRun r = SimRun::run(script, all);
    ASSERT_EQ(r.status, 0) << screen << "\n" << r.trace.substr(0, 3000);
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), steps.size());
    // The comparison is exact, and an empty optional equals no number, so a missing scroll view
    // fails here too.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(scrollX(trees[i]["root"]), steps[i].x) << screen << " after " << steps[i].input;
    EXPECT_EQ(pages(r), heard) << screen;
}

} // namespace

// A wheel step of 3 still turns a single page, from -640 to -320. At either end the input is
// ignored and the offset stays.
TEST(Paging, KeysAndTheWheelTurnTheHelpPages) {
    expectPaging("HelpScene", {},
                 {{"key Right", -320},
                  {"wheel 160 240 -1", -640},
                  {"key PageDown", -640},
                  {"wheel 10 10 3", -320},
                  {"key PageUp", 0},
                  {"key Left", 0}},
                 {"key Right turned", "wheel turned", "key PageDown ignored", "wheel turned",
                  "key PageUp turned", "key Left ignored"});
}

// The arrows are touch areas too, and only while they show.
TEST(Paging, ArrowsKeysAndTheWheelTurnTheCollectionPages) {
    // Arrow taps add no line to the heard list, so six steps give three entries. The first tap at
    // x 10 meets page 0 and moves nothing; the later one goes back from -320 to 0.
    expectPaging("CollectionScene", {"--set", "init_collection=true"},
                 {{"tap 10 240", 0},
                  {"tap 306 240", -320},
                  {"key Right", -320},
                  {"tap 10 240", 0},
                  {"key PageDown", -320},
                  {"wheel 160 240 1", 0}},
                 {"key Right ignored", "key PageDown turned", "wheel turned"});
}

TEST(Paging, TheWheelAndPageKeysScrollTheAppListPage) {
    // Here the wheel amount counts: -100 runs to the bottom, so the next PageDown is ignored, and
    // 100 returns to the top.
    SimRun r = SimRun::run("until TopScene\npress top/ver_2/btn_appli\nwait 1\n"
                           "press result/appli/btn_appli\nwait 2\n"
                           "key PageUp\nwheel 160 240 -1\nkey Right\nkey PageDown\n"
                           "wheel 160 240 -100\nkey PageDown\nwheel 160 240 100\n"
                           "wheel 160 240 1\n",
                           {"--start", "TopScene", "--set", "init=true"});
    ASSERT_EQ(r.status, 0) << r.trace.substr(0, 3000);
    EXPECT_EQ(pages(r),
              (std::vector<std::string>{"key PageUp ignored", "wheel turned", "key Right ignored",
                                        "key PageDown turned", "wheel turned",
                                        "key PageDown ignored", "wheel turned", "wheel ignored"}))
        << "at the top nothing scrolls up; arrows turn no page here; the ends stop it";
}

TEST(Paging, ScriptsRefuseBadWheelAndKeyLines) {
    // Each line gets its own run, so one refusal can't hide another. The limit is tested from
    // outside: 101 is refused, while 100 is accepted above.
    for (const char* line : {"wheel 1 2", "wheel 1 2 0", "wheel 1 2 x", "key", "key Home",
                             "key Right Left", "wheel 1 2 101"}) {
        SimRun r = SimRun::run(std::string(line) + "\n", {"--start", "HelpScene"});
        EXPECT_EQ(r.status, 2) << line;
    }
}
