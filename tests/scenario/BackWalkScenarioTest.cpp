// Back (Escape, kuri-sim's `back`) walked through every screen of the screen
// table and the popups over them: each does what its close, OK or title
// button does, the title and the self-running screens nothing, and a back
// asked for while input is held waits for it.
#include "App/ScreenRegistry.h"
#include "SimRun.h"
#include "View/UI/BackTable.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The "back ..." and "kept back ..." lines of a run, in order.
std::vector<std::string> backs(const SimRun& r) {
    std::vector<std::string> out;
    for (const auto& e : r.of("log"))
        if (e["tag"] == "input") {
            std::string text = e["text"];
            if (text.rfind("back ", 0) == 0 || text.rfind("kept back ", 0) == 0)
                out.push_back(text);
        }
    return out;
}

// Whether a node of class `type` is in a tree dump.
bool has(const json& node, const std::string& type) {
    if (node.value("type", "") == type) return true;
    if (auto c = node.find("children"); c != node.end())
        for (const auto& child : *c)
            if (has(child, type)) return true;
    return false;
}

struct Walk {
    /// What is set before launch, besides having seen the first launch's help.
    std::vector<std::string> options;
    /// Run once the screen has entered; `tree` lines answer `shows`.
    std::string script;
    std::vector<std::string> backs;
    /// For each `tree` line, the popup class it must show ("" for none of
    /// kPopups).
    std::vector<std::string> shows;
};

const char* const kPopups[] = {"PauseAlert",
                               "AppliAlert",
                               "AppliLayer",
                               "CollectionAlertView",
                               "CollectionIntroAlertView",
                               "UraCollectionIntroAlert"};

// Every screen of the table, and what Back does there.
const std::map<std::string, Walk>& walks() {
    static const std::map<std::string, Walk> kWalks = {
        {"SplashScene", {{}, "back\nuntil TopScene 5\n", {"back ignored"}, {}}},
        {"TopScene", {{}, "back\nwait 2\nexpect TopScene\n", {"back ignored"}, {}}},
        {"HelpScene", {{}, "key Right\nwait 1\nback\nuntil TopScene 2\n", {"back taken"}, {}}},
        // The opening holds input: the back waits, then pauses the play.
        {"FallLayer",
         {{"--set", "init_play=true"},
          "back\nwait 6\ntree\nkey Escape\nwait 1\ntree\nexpect FallLayer\n",
          {"back kept", "kept back taken", "back taken"},
          {"PauseAlert", ""}}},
        {"Result0Scene", {{}, "back\nuntil Result1Scene 10\n", {"back ignored"}, {}}},
        {"Result1Scene", {{}, "back\nuntil Result2Scene 10\n", {"back ignored"}, {}}},
        {"Result2Scene", {{}, "wait 3\nback\nuntil TopScene 2\n", {"back taken"}, {}}},
        // The intro of a first visit closes first, then the screen.
        {"CollectionScene",
         {{},
          "tree\nback\nwait 1\ntree\nback\nuntil TopScene 2\n",
          {"back taken", "back taken"},
          {"CollectionIntroAlertView", ""}}},
        {"UraCollectionScene",
         {{},
          "tree\nback\nwait 1\ntree\nback\nuntil TopScene 2\n",
          {"back taken", "back taken"},
          {"UraCollectionIntroAlert", ""}}},
    };
    return kWalks;
}

void expectWalk(const std::string& screen, const Walk& w, const std::string& script) {
    std::vector<std::string> options = {"--start", screen, "--date", "2027-03-04",
                                        "--seed",  "1",    "--set",  "init=true"};
    options.insert(options.end(), w.options.begin(), w.options.end());
    SimRun r = SimRun::run(script, options);
    ASSERT_EQ(r.status, 0) << screen << "\n" << r.trace.substr(0, 4000);
    EXPECT_EQ(backs(r), w.backs) << screen;
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), w.shows.size()) << screen;
    for (size_t i = 0; i < trees.size(); ++i)
        for (const char* popup : kPopups)
            EXPECT_EQ(has(trees[i]["root"], popup), w.shows[i] == popup)
                << screen << ", tree " << i << ": " << popup;
}

} // namespace

TEST(BackWalk, EveryScreenOfTheTableDoesWhatItsButtonDoes) {
    for (size_t i = 0; i < ScreenRegistry::count(); ++i) {
        const std::string screen = ScreenRegistry::nameAt(i);
        EXPECT_NE(BackTable::find(screen), nullptr) << screen << " has no row in the back table";
        auto walk = walks().find(screen);
        ASSERT_NE(walk, walks().end()) << screen << " is not walked";
        expectWalk(screen, walk->second, "until " + screen + "\n" + walk->second.script);
    }
}

TEST(BackWalk, PopupsOverTheScreensCloseAsTheirButtonsDo) {
    struct Case {
        const char* screen;
        std::vector<std::string> options;
        const char* script;
        std::vector<std::string> backs;
        std::vector<std::string> shows;
    };
    const Case cases[] = {
        // The title's offer of more games, then the page it opens.
        {"TopScene",
         {},
         "press top/ver_2/btn_appli\nwait 1\ntree\nback\nwait 1\ntree\n"
         "press top/ver_2/btn_appli\nwait 1\npress result/appli/btn_appli\nwait 1\ntree\n"
         "back\nwait 1\ntree\nexpect TopScene\n",
         {"back taken", "back taken"},
         {"AppliAlert", "", "AppliLayer", ""}},
        // An owned entry's card.
        {"CollectionScene",
         {"--set", "init_collection=true", "--set", "has_collection_0=1"},
         "press result/kuri/0\nwait 1\ntree\nback\nwait 1\ntree\nexpect CollectionScene\n",
         {"back taken"},
         {"CollectionAlertView", ""}},
    };
    for (const Case& c : cases)
        expectWalk(c.screen, {c.options, c.script, c.backs, c.shows},
                   std::string("until ") + c.screen + "\n" + c.script);
}
