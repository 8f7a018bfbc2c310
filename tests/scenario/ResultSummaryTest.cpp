// The summary screen on its own (kuri-sim --start Result2Scene, a play that
// earned nothing, entry 0): the best price, the advertising cycle, the
// review countdown and its answers, the new-entry popup and its buttons,
// and the screen's own buttons.
#include "ResultScript.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace results;

namespace {

using Writes = std::vector<std::pair<int64_t, json>>;

// With --start the entry transition has finished at frame 0.
const std::string kUntilPopup = "frames " + std::to_string(kDidBtn + 1) + "\n";
// The popup's bounce is over, and its close takes 12 frames.
constexpr int64_t kBounce = 30;
constexpr int64_t kClose = 12;

SimRun summary(const std::string& script, const std::vector<std::string>& sets = {},
               std::vector<std::string> extra = {}) {
    std::vector<std::string> o = options("Result2Scene", sets);
    o.insert(o.end(), extra.begin(), extra.end());
    return SimRun::run(script, o);
}

std::string labelOf(const json& tree, const std::string& name) {
    const json* label = findNamed(tree["root"], name);
    return label ? label->value("text", "?") : "?";
}

// A settings store of one test, removed with it.
struct StoreFile {
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("kuri-result-store-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite"))
            .string();
    StoreFile() { std::filesystem::remove(path); }
    ~StoreFile() {
        for (const char* s : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + s);
    }
};

const json kPrompt =
    json::array({"", "求评价！", "", "让我来说一句", "玩玩再说", "好烦呐。走开！（多管闲事）"});

} // namespace

// The play's price is 0. Kept, tied, not beaten; a stored best below 0
// counts as -1, so 0 beats it and the badge blinks every 0.7 s from the
// labels' arrival (0.9 + 0.2 s).
TEST(ResultSummary, BestPriceKeptTiedNotBeaten) {
    struct Case {
        std::vector<std::string> sets;
        std::string best;
        bool record;
    } cases[] = {
        {{}, "0", false},
        {{"best_self_price=500"}, "500", false},
        {{"best_self_price=1234567"}, "1,234,567", false},
        {{"best_self_price=-5"}, "0", true},
    };
    for (const Case& c : cases) {
        SimRun r = summary("frames 100\ntree\nframes 10\ntree\nframes 42\ntree\n", c.sets);
        ASSERT_EQ(r.status, 0) << r.trace;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 3u);
        EXPECT_EQ(labelOf(trees[0], "priceLabel"), "0");
        EXPECT_EQ(labelOf(trees[0], "bestLabel"), c.best);
        EXPECT_EQ(findNamed(trees[0]["root"], "priceLabel")->value("opacity", 0), 255);
        Writes expected;
        if (c.record) expected.emplace_back(0, 0);
        EXPECT_EQ(stores(r, "best_self_price"), expected) << c.best;
        const json* badge = findNamed(trees[0]["root"], "updateSprite");
        EXPECT_EQ(badge != nullptr, c.record) << c.best;
        if (!badge) continue;
        // Hidden at 100, shown at 108 (66 + 42), hidden again at 150.
        EXPECT_FALSE(badge->value("visible", true));
        EXPECT_TRUE(findNamed(trees[1]["root"], "updateSprite")->value("visible", false));
        EXPECT_FALSE(findNamed(trees[2]["root"], "updateSprite")->value("visible", true));
    }
}

// "key_count_result" 0 → 1 → 2 → 3 → 4 → 5 → 0, an interstitial on 0, 2, 4,
// written when the screen has entered.
TEST(ResultSummary, AdvertisingCyclesThroughSixSummaries) {
    StoreFile store;
    std::vector<json> stored;
    std::vector<bool> shown;
    for (int i = 0; i < 7; ++i) {
        SimRun r = summary("frames 1\n", {}, {"--store", store.path});
        ASSERT_EQ(r.status, 0) << r.trace;
        auto w = stores(r, "key_count_result");
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].first, 0);
        stored.push_back(w[0].second);
        shown.push_back(!hosts(r, "showDomobInterstitial").empty());
    }
    EXPECT_EQ(stored, (std::vector<json>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true}));
}

// The review countdown over summaries without a new entry: −1 → prompt (3),
// 2, 1, prompt (3); each decided as the retry button arrives.
TEST(ResultSummary, ReviewPromptComesFirstThenEveryThird) {
    StoreFile store;
    std::vector<json> stored;
    std::vector<bool> prompted;
    for (int i = 0; i < 5; ++i) {
        SimRun r = summary(kUntilPopup, {}, {"--store", store.path});
        ASSERT_EQ(r.status, 0) << r.trace;
        auto w = stores(r, "review_count");
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].first, kDidBtn);
        stored.push_back(w[0].second);
        std::vector<json> asked = hostArgs(r, "alertShow");
        prompted.push_back(!asked.empty());
        if (!asked.empty()) {
            EXPECT_EQ(asked[0], kPrompt);
            EXPECT_EQ(hosts(r, "alertShow"), std::vector<int64_t>{kDidBtn});
        }
    }
    EXPECT_EQ(stored, (std::vector<json>{3, 2, 1, 3, 2}));
    EXPECT_EQ(prompted, (std::vector<bool>{true, false, false, true, false}));
}

// Answer 0 asks for a rating (nothing on this platform) and keeps the
// countdown, 1 changes nothing, 2 pushes the next prompt 2000 away.
TEST(ResultSummary, ReviewAnswers) {
    struct Case {
        int answer;
        Writes later;
    } cases[] = {{0, {}}, {1, {}}, {2, {{kDidBtn + 2, 2000}}}};
    for (const Case& c : cases) {
        SimRun r = summary(kUntilPopup + "answer " + std::to_string(c.answer) + "\nframes 2\n");
        ASSERT_EQ(r.status, 0) << r.trace;
        EXPECT_EQ(logs(r, "on Result: " + std::to_string(c.answer)).size(), 1u);
        EXPECT_EQ(logs(r, "type: " + std::to_string(c.answer)).size(), 1u);
        auto w = stores(r, "review_count");
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w[0].second, 3);
        EXPECT_EQ(Writes(w.begin() + 1, w.end()), c.later) << c.answer;
    }
}

// An answer that arrives after its summary screen is gone reaches no one.
TEST(ResultSummary, AnAnswerAfterTheScreenIsGoneIsDropped) {
    SimRun r = summary(kUntilPopup + "wait 1\npress btn_retry\nuntil FallLayer 5\nanswer 2\n" +
                       "frames 2\n");
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(logs(r, "on Result: 2").size(), 1u);
    EXPECT_EQ(logs(r, "dialog answer 2 dropped: its listener is gone").size(), 1u);
    EXPECT_TRUE(logs(r, "type: 2").empty());
    auto w = stores(r, "review_count");
    ASSERT_EQ(w.size(), 1u) << "only the countdown's own write";
    EXPECT_EQ(w[0].second, 3);
}

// The popup comes exactly when the entry was earned for the first time (its
// count is 1), and then the countdown is left alone; entry 0 too.
TEST(ResultSummary, NewEntryPopupOnlyAtCountOne) {
    struct Case {
        const char* count;
        bool popup;
    } cases[] = {{"has_collection_0=1", true},
                 {"has_collection_0=2", false},
                 {"has_collection_0=0", false},
                 {"has_ura_collection_0=1", false}};
    for (const Case& c : cases) {
        SimRun r =
            summary(kUntilPopup + "frames " + std::to_string(kBounce) + "\ntree\n", {c.count});
        ASSERT_EQ(r.status, 0) << r.trace;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        const json* popup = ofType(trees[0]["root"], "CustomAlert");
        EXPECT_EQ(popup != nullptr, c.popup) << c.count;
        EXPECT_EQ(stores(r, "review_count").empty(), c.popup) << c.count;
        EXPECT_EQ(hosts(r, "alertShow").empty(), c.popup) << c.count;
        EXPECT_EQ(before(hosts(r, "hideDomobBanner2"), lastFrame(r)),
                  c.popup ? std::vector<int64_t>{kDidBtn} : std::vector<int64_t>{})
            << c.count;
        if (!popup) continue;
        EXPECT_TRUE(shows(*popup, "res/popup/bg_small@2x.png"));
        EXPECT_TRUE(shows(*popup, "res/popup/btn_ok_small.png"));
        EXPECT_TRUE(shows(*popup, "res/popup/btn_collection@2x.png"));
    }
}

// OK closes the popup and brings the banner back; the popup's collection
// button leads on to the collection.
TEST(ResultSummary, NewEntryPopupButtons) {
    struct Case {
        const char* button;
        const char* then;
    } cases[] = {{"btn_ok_small", "Result2Scene"}, {"btn_collection", "CollectionScene"}};
    for (const Case& c : cases) {
        SimRun r = summary(kUntilPopup + "frames " + std::to_string(kBounce) + "\npress " +
                               c.button + "\nframes " + std::to_string(kClose + 1) + "\ntree\n" +
                               "until " + c.then + " 5\n",
                           {"has_collection_0=1"});
        ASSERT_EQ(r.status, 0) << r.trace;
        // Touch down in the next frame, released (and pressed) in the one after.
        const int64_t pressed = kDidBtn + 1 + kBounce + 2;
        EXPECT_EQ(sounds(r, "click.mp3"), std::vector<int64_t>{pressed}) << c.button;
        EXPECT_EQ(hosts(r, "showDomobBanner2"), (std::vector<int64_t>{0, pressed + kClose}))
            << c.button;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        EXPECT_EQ(ofType(trees[0]["root"], "CustomAlert"), nullptr) << "removed";
        int64_t next = sceneAt(r, c.then);
        EXPECT_EQ(next, std::string(c.then) == "CollectionScene" ? pressed + kClose : 0);
    }
}

// The share, title and retry buttons; the retry and title buttons answer
// only once they have slid in.
TEST(ResultSummary, ShareTitleAndRetry) {
    SimRun share = summary("frames 10\ntap 66 15\ntap 251 15\npress btn_line\nframes 2\n");
    ASSERT_EQ(share.status, 0) << share.trace;
    EXPECT_TRUE(events(share, "KuriResult") == std::vector<std::string>{"wechat"})
        << "below the screen, retry and title hear nothing";
    EXPECT_EQ(hostArgs(share, "wcShareImage"),
              std::vector<json>{json::array({"栗子收割完成！获得了0元的收入哦！", ""})});
    EXPECT_EQ(share.framesOf("scene", "name", "FallLayer").size(), 0u);

    struct Case {
        const char* button;
        const char* event;
        const char* next;
    } cases[] = {{"btn_retry", "retry", "FallLayer"}, {"btn_title", "top", "TopScene"}};
    for (const Case& c : cases) {
        // A later launch: the title does not hand over to help.
        SimRun r = summary("wait 2\npress " + std::string(c.button) + "\nuntil " + c.next + " 2\n",
                           {"init=true"});
        ASSERT_EQ(r.status, 0) << r.trace;
        EXPECT_EQ(events(r, "KuriResult"), std::vector<std::string>{c.event});
        const int64_t pressed = sounds(r, "click.mp3").at(0);
        EXPECT_EQ(before(hosts(r, "hideDomobBanner2"), pressed + 1), std::vector<int64_t>{pressed});
        auto scene = r.of("scene").back();
        EXPECT_EQ(scene["name"], c.next);
        EXPECT_EQ(scene["via"], "flip");
        EXPECT_EQ(scene["f"], pressed);
        bool refLogged = false;
        for (const auto& e : r.of("log"))
            refLogged = refLogged || e["text"].get<std::string>().rfind("Ref count: ", 0) == 0;
        EXPECT_EQ(refLogged, std::string(c.event) == "top");
    }
}

// The old man rises when the labels are in and jiggles 2 units every 0.1 s;
// a tap on him shows the thanks balloon for 20 of his ticks, following him.
TEST(ResultSummary, OldManJigglesAndThanks) {
    SimRun r = summary("frames 90\ntree\nframes 6\ntree\npress oyaji_2\nframes 6\ntree\n"
                       "frames 114\ntree\nframes 6\ntree\n");
    ASSERT_EQ(r.status, 0) << r.trace;
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 5u);
    auto oyajiY = [](const json& t) {
        return findNamed(t["root"], "oyajiButton")->at("pos")[1].get<float>();
    };
    auto thanks = [](const json& t) { return *findNamed(t["root"], "thanksSprite"); };
    // Frame y 130 or 132: position y = 480 − y − 33.5.
    float a = oyajiY(trees[0]), b = oyajiY(trees[1]);
    EXPECT_TRUE((a == 316.5f && b == 314.5f) || (a == 314.5f && b == 316.5f)) << a << " " << b;
    EXPECT_FALSE(thanks(trees[1]).value("visible", true));
    EXPECT_EQ(events(r, "KuriResult"), std::vector<std::string>{"oyaji_thanks"});
    EXPECT_TRUE(thanks(trees[2]).value("visible", false));
    // The balloon at (x − 130, y − 20) of the old man's frame.
    float oy = oyajiY(trees[2]);
    const json& balloon = thanks(trees[2]);
    EXPECT_EQ(balloon["pos"][0].get<float>(), 265 - 130 + 135 / 2.0f);
    EXPECT_EQ(balloon["pos"][1].get<float>(), (480 - (480 - oy - 33.5f) + 20) - 25.5f);
    EXPECT_TRUE(thanks(trees[3]).value("visible", false)) << "still within its 2 s";
    EXPECT_FALSE(thanks(trees[4]).value("visible", true)) << "gone after 20 ticks";
}
