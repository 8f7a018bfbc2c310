// The three result screens after a play, timed from the trace: what the
// play earns and records, the shell opening, the plates, the summary's
// arrival, for normal and large-basket plays.
#include "ResultScript.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace results;

namespace {

// A play left alone: the first month fails at its end and the results follow.
const std::vector<std::string> kIdleSets = {"init_play=true"};
// Seed 5 on 2027-03-01: the autoplay player catches a rare chestnut in its
// first minute; left alone then, the play ends at the month's end.
constexpr int kRareSeed = 5;
const std::string kRarePlay = "autoplay on\nwait 60\nautoplay off\nuntil Result0Scene 200\n";
const std::string kThroughTheResults = "until Result2Scene 300\nwait 2\n";

struct Screens {
    int64_t s0, s1, s2; // each screen's "scene" event
};
Screens screens(const SimRun& r) {
    return {sceneAt(r, "Result0Scene"), sceneAt(r, "Result1Scene"), sceneAt(r, "Result2Scene")};
}

// The entry an opening recorded, from the single has_collection write.
std::pair<std::string, json> recorded(const SimRun& r, const std::string& prefix) {
    auto writes = storesStarting(r, prefix);
    EXPECT_EQ(writes.size(), 1u) << "one entry recorded per play";
    return writes.empty() ? std::pair<std::string, json>{} : writes.front();
}

} // namespace

// A play without a rare chestnut earns and records entry 0: no flash, no
// "kuri_get.mp3", and every step of the three screens on its frame.
TEST(ResultSequence, AnIdlePlayEarnsEntryZeroAndRunsTheTableTimings) {
    SimRun r =
        SimRun::run("until Result0Scene 60\nframes " + std::to_string(kTransition + 100) +
                        "\ntree\nuntil Result1Scene 10\nframes " +
                        std::to_string(5 * kPlateEvery + 1) + "\ntree\n" + kThroughTheResults,
                    options("FallLayer", kIdleSets));
    ASSERT_EQ(r.status, 0) << r.trace;
    Screens s = screens(r);
    ASSERT_GT(s.s0, 0);
    EXPECT_EQ(r.framesOf("scene", "name", "Result0Scene").size(), 1u);
    EXPECT_EQ(r.of("scene")[1].value("via", ""), "flip");

    // Recorded as the opening is built, before anything of it shows.
    EXPECT_EQ(stores(r, "has_collection_0"), (std::vector<std::pair<int64_t, json>>{{s.s0, 1}}));
    EXPECT_TRUE(storesStarting(r, "has_ura_collection_").empty());
    const int64_t e0 = s.s0 + kTransition;
    EXPECT_EQ(sounds(r, "kuri_split.mp3"), std::vector<int64_t>{e0 + kSplit});
    EXPECT_EQ(sounds(r, "kuri_fall.mp3"), std::vector<int64_t>{e0 + kFall});
    EXPECT_TRUE(sounds(r, "kuri_get.mp3").empty());
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 2u);
    const json* screen = ofType(trees[0]["root"], "Result0Scene");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(findNamed(*screen, "whiteFlash"), nullptr);
    const json* plate = findNamed(*screen, "namePlate");
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->value("visible", false));
    std::vector<std::string> plateTexts;
    texts(*plate, plateTexts);
    EXPECT_EQ(plateTexts, std::vector<std::string>{catalogueNames("collection_data.plist")[0]});
    EXPECT_TRUE(shows(*findNamed(*screen, "kuriSprite"), "res/result/kuri/0@2x.png"));

    // The plates, one "don.mp3" each as it arrives, then the summary.
    EXPECT_EQ(s.s1, e0 + kLeave0);
    EXPECT_EQ(r.framesOf("scene", "name", "Result1Scene").size(), 1u);
    const int64_t e1 = s.s1 + kTransition;
    std::vector<int64_t> dons;
    for (int i = 1; i <= 5; ++i)
        dons.push_back(e1 + kPlateEvery * i);
    EXPECT_EQ(sounds(r, "don.mp3"), dons);
    // All five at rest at frame x = 22, top to bottom, each showing "0".
    const json* plates = ofType(trees[1]["root"], "Result1Scene");
    ASSERT_NE(plates, nullptr);
    const char* rows[] = {"rarePlate", "silverPlate", "normalPlate", "missPlate", "dummyPlate"};
    for (int row = 0; row < 5; ++row) {
        const json* plate = findNamed(*plates, rows[row]);
        ASSERT_NE(plate, nullptr) << rows[row];
        EXPECT_EQ(plate->at("pos"), json::array({22 + 139, 480 - (20 + 87 * row) - 35}))
            << rows[row];
        std::vector<std::string> shown;
        texts(*plate, shown);
        EXPECT_EQ(shown, std::vector<std::string>{"0"}) << rows[row];
    }
    EXPECT_EQ(s.s2, e1 + kLeave1);

    const int64_t e2 = s.s2 + kTransition;
    EXPECT_EQ(sounds(r, "kuri_land.mp3"), std::vector<int64_t>{e2 + kLand});
    EXPECT_EQ(sounds(r, "money.mp3"), std::vector<int64_t>{e2 + kMoney});
    EXPECT_EQ(hostArgs(r, "setupAppview"), std::vector<json>{json::array({"/kuri/result"})});
    EXPECT_EQ(hosts(r, "setupAppview"), std::vector<int64_t>{e2});
    // Every result screen hides the banner once it has entered.
    EXPECT_EQ(hosts(r, "hideDomobBanner"), (std::vector<int64_t>{e0, e1, e2}));
    // Entry 0 earned for the first time: the new-entry popup as the retry
    // button arrives, and no review countdown.
    // (The screen going at the end of the run hides it again.)
    EXPECT_EQ(before(hosts(r, "hideDomobBanner2"), lastFrame(r)),
              std::vector<int64_t>{e2 + kDidBtn});
    EXPECT_TRUE(stores(r, "review_count").empty());
    EXPECT_TRUE(hosts(r, "alertShow").empty());
}

// A rare catch earns an entry not yet owned: the white flash and
// "kuri_get.mp3" with the split, the plate with the entry's name, and the
// opening 0.2 s longer.
TEST(ResultSequence, ARareCatchEarnsAnUnownedEntryWithTheFlash) {
    SimRun r = SimRun::run(kRarePlay + "frames " + std::to_string(kTransition + kSplit + 1) +
                               "\ntree\nframes 30\ntree\n" + kThroughTheResults + "tree\n",
                           options("FallLayer",
                                   {"init_play=true", "has_collection_0=1", "has_collection_2=1"},
                                   kRareSeed));
    ASSERT_EQ(r.status, 0) << r.trace;
    ASSERT_FALSE(sounds(r, "sound_play/6.mp3").empty()) << "this seed no longer catches a rare";
    auto [key, count] = recorded(r, "has_collection_");
    ASSERT_FALSE(key.empty());
    int id = std::stoi(key.substr(15));
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 14);
    EXPECT_NE(id, 2) << "an owned entry while others are not";
    EXPECT_EQ(count, 1);

    Screens s = screens(r);
    const int64_t e0 = s.s0 + kTransition;
    EXPECT_EQ(sounds(r, "kuri_get.mp3"),
              (std::vector<int64_t>{e0 + kSplit, e0 + kSplit + 2 * kFlashDelay}));
    EXPECT_EQ(sounds(r, "kuri_split.mp3"), std::vector<int64_t>{e0 + kSplit + kFlashDelay});
    EXPECT_EQ(sounds(r, "kuri_fall.mp3"), std::vector<int64_t>{e0 + kFall + kFlashDelay});
    EXPECT_EQ(s.s1, e0 + kLeave0 + kFlashDelay);

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 3u);
    const json* flash = findNamed(trees[0]["root"], "whiteFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(ofType(trees[0]["root"], "Result0Scene")->at("children").back(), *flash)
        << "the flash lies over the content";
    const json* later = findNamed(trees[1]["root"], "whiteFlash");
    ASSERT_NE(later, nullptr);
    EXPECT_LT(later->value("opacity", 255), flash->value("opacity", 0)) << "it fades";
    const json* screen = ofType(trees[1]["root"], "Result0Scene");
    EXPECT_TRUE(
        shows(*findNamed(*screen, "kuriSprite"), "res/result/kuri/" + std::to_string(id) + "@2x"));
    std::vector<std::string> plateTexts;
    texts(*findNamed(*screen, "namePlate"), plateTexts);
    EXPECT_EQ(plateTexts,
              std::vector<std::string>{catalogueNames("collection_data.plist")[size_t(id)]});
    // The play's money, a first best price: stored and shown by both labels.
    int price = 0;
    for (const auto& e : r.of("log"))
        if (e["text"].get<std::string>().rfind("price: ", 0) == 0 && e["f"] < s.s0)
            price = std::stoi(e["text"].get<std::string>().substr(7));
    ASSERT_GT(price, 1000);
    ASSERT_LT(price, 1000000);
    EXPECT_EQ(stores(r, "best_self_price"), (std::vector<std::pair<int64_t, json>>{{s.s2, price}}));
    std::string text =
        std::to_string(price / 1000) + "," + std::to_string(price % 1000 + 1000).substr(1);
    EXPECT_EQ(findNamed(trees[2]["root"], "priceLabel")->value("text", ""), text);
    EXPECT_EQ(findNamed(trees[2]["root"], "bestLabel")->value("text", ""), text);
    EXPECT_NE(findNamed(trees[2]["root"], "updateSprite"), nullptr);
    // New to the player: the popup, not the review prompt.
    EXPECT_EQ(before(hosts(r, "hideDomobBanner2"), lastFrame(r)),
              std::vector<int64_t>{s.s2 + kTransition + kDidBtn});
    EXPECT_TRUE(hosts(r, "alertShow").empty());
}

// With every entry owned a rare catch earns one of 1 … N−1, counted again:
// no popup, the review countdown instead.
TEST(ResultSequence, WithEverythingOwnedARareCatchEarnsAnyEntryButZero) {
    std::vector<std::string> sets{"init_play=true"};
    for (int i = 0; i < 15; ++i)
        sets.push_back("has_collection_" + std::to_string(i) + "=1");
    SimRun r = SimRun::run(kRarePlay + kThroughTheResults, options("FallLayer", sets, kRareSeed));
    ASSERT_EQ(r.status, 0) << r.trace;
    auto [key, count] = recorded(r, "has_collection_");
    ASSERT_FALSE(key.empty());
    int id = std::stoi(key.substr(15));
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 14);
    EXPECT_EQ(count, 2);
    const int64_t e2 = sceneAt(r, "Result2Scene") + kTransition;
    EXPECT_TRUE(before(hosts(r, "hideDomobBanner2"), lastFrame(r)).empty());
    EXPECT_EQ(hosts(r, "alertShow"), std::vector<int64_t>{e2 + kDidBtn});
    EXPECT_EQ(stores(r, "review_count"),
              (std::vector<std::pair<int64_t, json>>{{e2 + kDidBtn, 3}}));
}

// A large-basket play, started from the title, reads and records the hidden
// collection and shows its pictures and its new-entry popup.
TEST(ResultSequence, ALargeBasketPlayUsesTheHiddenCollection) {
    SimRun r = SimRun::run(
        "until TopScene 10\nwait 3\npress kuri_large\nuntil FallLayer 10\n" +
            std::string("until Result0Scene 60\nframes 40\ntree\n") +
            "until Result2Scene 60\nframes " + std::to_string(kDidBtn + 31) + "\ntree\n",
        options("TopScene", {"init=true", "init_play=true", "has_collection_0=3"}));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(storesStarting(r, "has_collection_").size(), 0u);
    EXPECT_EQ(recorded(r, "has_ura_collection_"),
              (std::pair<std::string, json>{"has_ura_collection_0", 1}));
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 2u);
    const json* opening = ofType(trees[0]["root"], "Result0Scene");
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(shows(*findNamed(*opening, "kuriSprite"), "res/result/ura_kuri/0@2x.png"));
    std::vector<std::string> plateTexts;
    texts(*findNamed(*opening, "namePlate"), plateTexts);
    EXPECT_EQ(plateTexts, std::vector<std::string>{catalogueNames("ura_collection_data.plist")[0]});
    const json* popup = ofType(trees[1]["root"], "UraCollectionGetAlert");
    ASSERT_NE(popup, nullptr) << "the hidden entry's popup (normal entry 0 is owned 3 times)";
    EXPECT_TRUE(shows(*popup, "res/popup/bg_ura_small@2x.png"));
    EXPECT_TRUE(shows(*popup, "res/popup/btn_ok_small@2x.png"));
    EXPECT_EQ(ofType(trees[1]["root"], "CustomAlert"), nullptr);
}

// A catalogue that cannot award (here: a single entry) is no crash: one log
// line, entry 0 recorded and its name on the plate, and the results run through.
TEST(ResultSequence, ACatalogueThatCannotAwardGivesEntryZero) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("kuri-broken-tree-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    for (const char* part : {"res", "sound", "sound_play", "fonts", "web"})
        fs::create_directory_symlink(fs::path(KURI_RESOURCE_DIR) / part, root / part);
    fs::copy_file(fs::path(KURI_RESOURCE_DIR) / "data/ura_collection_data.plist",
                  root / "data/ura_collection_data.plist");
    std::ofstream(root / "data/collection_data.plist")
        << "<plist><array><dict><key>uid</key><integer>0</integer><key>name</key>"
           "<string>only</string></dict></array></plist>";
    std::vector<std::string> o = options("Result0Scene");
    o.insert(o.end(), {"--resources", root.string()});
    SimRun r = SimRun::run("frames 120\ntree\nuntil Result2Scene 10\n", o);
    fs::remove_all(root);
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(logs(r, "collection catalogue collection_data.plist cannot award entries: entry 0 "
                      "is awarded")
                  .size(),
              1u);
    EXPECT_EQ(recorded(r, "has_collection_"),
              (std::pair<std::string, json>{"has_collection_0", 1}));
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    std::vector<std::string> plateTexts;
    texts(*findNamed(trees[0]["root"], "namePlate"), plateTexts);
    EXPECT_EQ(plateTexts, std::vector<std::string>{"only"}) << "entry 0's own name";
}
