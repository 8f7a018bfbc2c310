// The result screens' node-free rules: the earned entry (with the catalogues
// that cannot award), the best price, and the price plates.
#include "../files/LogCapture.h"
#include "View/Result/BestPrice.h"
#include "View/Result/EarnedEntry.h"
#include "View/Result/PricePlates.h"
#include "engine/files/PlistReader.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

engine::Value entry(int uid, const std::string& name) {
    engine::Value e = engine::Value::dictionary();
    e.set("uid", uid);
    e.set("name", name);
    e.set("text", "about " + name);
    return e;
}

/// A catalogue of `n` entries named "e0", "e1", ...
engine::Value catalogueOf(int n) {
    engine::Value root = engine::Value::array();
    for (int i = 0; i < n; ++i)
        root.push(entry(i, std::string("e").append(std::to_string(i))));
    return root;
}

CollectionCatalog::Owned owning(std::set<int> ids) {
    return [ids](int id) { return ids.count(id) > 0; };
}

/// Draws the given values in turn, then zeros.
struct Draws {
    std::vector<uint32_t> values;
    size_t next = 0;
    uint32_t operator()() { return next < values.size() ? values[next++] : 0; }
};

} // namespace

TEST(EarnedEntry, NoRareChestnutAlwaysEarnsEntryZero) {
    // Whatever is owned and whatever the draws, without drawing at all.
    for (std::set<int> owned : {std::set<int>{}, std::set<int>{0}, std::set<int>{0, 1, 2, 3}}) {
        Draws draws{{7, 7, 7}};
        EarnedEntry e =
            EarnedEntry::choose(catalogueOf(4), "c", false, owning(owned), std::ref(draws));
        EXPECT_EQ(e, (EarnedEntry{0, "e0"}));
        EXPECT_EQ(draws.next, 0u) << "no random draw without a rare chestnut";
    }
}

TEST(EarnedEntry, RareChestnutEarnsAnUnownedEntryOrAnyButZeroWhenAllAreOwned) {
    struct Case {
        std::set<int> owned;
        uint32_t draw;
        EarnedEntry expected;
    } cases[] = {
        {{}, 0, {0, "e0"}},        // entry 0 is a candidate while unowned
        {{}, 3, {3, "e3"}},        // the candidates in file order
        {{}, 6, {1, "e1"}},        // modulo the number of candidates
        {{0, 1, 3}, 0, {2, "e2"}}, // only the unowned ones
        {{0, 1, 3}, 1, {4, "e4"}},
        {{0, 1, 2, 3}, 5, {4, "e4"}},    // one candidate: every draw gives it
        {{0, 1, 2, 3, 4}, 0, {1, "e1"}}, // all owned: 1 + draw mod (N - 1)
        {{0, 1, 2, 3, 4}, 3, {4, "e4"}},
        {{0, 1, 2, 3, 4}, 4, {1, "e1"}},
    };
    for (const Case& c : cases) {
        Draws draws{{c.draw}};
        EXPECT_EQ(EarnedEntry::choose(catalogueOf(5), "c", true, owning(c.owned), std::ref(draws)),
                  c.expected)
            << "draw " << c.draw << ", owned " << c.owned.size();
    }
    // All owned, over many draws: every entry but 0, uniformly.
    std::map<int, int> seen;
    for (uint32_t d = 0; d < 400; ++d) {
        Draws draws{{d}};
        seen[EarnedEntry::choose(catalogueOf(5), "c", true, owning({0, 1, 2, 3, 4}),
                                 std::ref(draws))
                 .id]++;
    }
    EXPECT_EQ(seen, (std::map<int, int>{{1, 100}, {2, 100}, {3, 100}, {4, 100}}));
}

TEST(EarnedEntry, TheNameComesFromTheEntryAtThePositionTheNumberGives) {
    // Entries listed out of order: the number is the uid, the name the
    // entry at that position.
    engine::Value root = engine::Value::array();
    root.push(entry(1, "first"));
    root.push(entry(0, "second"));
    root.push(entry(2, "third"));
    Draws draws{{0}};
    EXPECT_EQ(EarnedEntry::choose(root, "c", true, owning({}), std::ref(draws)),
              (EarnedEntry{1, "second"}));
}

// Entry 0 is recorded; its plate shows the name of the list's first entry
// when that has one (a catalogue can be broken further down).
TEST(EarnedEntry, ACatalogueThatCannotAwardGivesEntryZeroWithItsNameAndOneLogLine) {
    auto withEntry = [](engine::Value e) {
        engine::Value root = catalogueOf(3);
        root.push(std::move(e));
        return root;
    };
    engine::Value noUid = engine::Value::dictionary();
    noUid.set("name", "x");
    engine::Value realUid = entry(3, "x");
    realUid.set("uid", 3.0);
    engine::Value noName = entry(3, "x");
    noName.set("name", 3);
    auto first = [](engine::Value e) {
        engine::Value root = engine::Value::array();
        root.push(std::move(e));
        root.push(entry(1, "e1"));
        return root;
    };
    const struct {
        const char* why;
        engine::Value catalogue;
        std::string name;
    } cases[] = {
        {"missing file", engine::Value(), ""},
        {"not a list", engine::Value::dictionary(), ""},
        {"empty", catalogueOf(0), ""},
        {"one entry", catalogueOf(1), "e0"},
        {"an entry without uid", withEntry(noUid), "e0"},
        {"a uid that is not an integer", withEntry(realUid), "e0"},
        {"an entry without a string name", withEntry(noName), "e0"},
        {"a uid past the end", withEntry(entry(9, "x")), "e0"},
        {"a negative uid", withEntry(entry(-1, "x")), "e0"},
        {"an element that is not a dictionary", withEntry(engine::Value("x")), "e0"},
        {"a first entry that is not a dictionary", first(engine::Value("x")), ""},
        {"a first entry without a string name", first(noName), ""},
    };
    for (const auto& c : cases) {
        for (bool rare : {false, true}) {
            LogCapture log("debug");
            Draws draws{{1, 2, 3}};
            EXPECT_EQ(
                EarnedEntry::choose(c.catalogue, "broken.plist", rare, owning({}), std::ref(draws)),
                (EarnedEntry{0, c.name}))
                << c.why;
            ASSERT_EQ(log.lines().size(), 1u) << c.why;
            EXPECT_NE(log.lines()[0].find("broken.plist"), std::string::npos) << log.lines()[0];
        }
        EXPECT_FALSE(EarnedEntry::canAward(c.catalogue)) << c.why;
    }
    EXPECT_TRUE(EarnedEntry::canAward(catalogueOf(2)));
}

TEST(EarnedEntry, TheShippedCataloguesCanAward) {
    for (const char* file : {"collection_data.plist", "ura_collection_data.plist"}) {
        std::string path = std::string(KURI_RESOURCE_DIR) + "/data/" + file;
        engine::Value root = engine::readPlistFile(path);
        ASSERT_FALSE(root.isNull()) << path << ": the resource build makes it";
        EXPECT_TRUE(EarnedEntry::canAward(root)) << file;
    }
}

TEST(BestPrice, KeptTiedNotBeatenAndNegative) {
    struct Case {
        int price, stored;
        BestPrice expected;
        bool reports;
    } cases[] = {
        {500, 0, {true, 500}, true},     // first play with money
        {500, 500, {false, 500}, true},  // a tie: no record, still reported
        {400, 500, {false, 500}, false}, // not beaten
        {0, 0, {false, 0}, true},        // nothing earned on a fresh install
        {-3000, 0, {false, 0}, false},   // fake chestnuts never make a best
        {-3000, -1, {false, -1}, false}, // below a stored -1
        {-1, -5, {false, -1}, true},     // a stored best below 0 counts as -1
        {-1000, -5, {false, -1}, false},
        {0, -5, {true, 0}, true},
        {2147483647, 2147483646, {true, 2147483647}, true},
    };
    for (const Case& c : cases) {
        BestPrice b = BestPrice::decide(c.price, c.stored);
        EXPECT_EQ(b, c.expected) << c.price << " over " << c.stored;
        EXPECT_EQ(b.reportsScore(c.price), c.reports) << c.price << " over " << c.stored;
    }
}

TEST(PricePlates, RowsShowTheirKindTopToBottomWithSeparators) {
    ResultData total;
    total.rareCount = 3;
    total.silverCount = 12;
    total.normalCount = 1234;
    total.missCount = 0;
    total.dummyCount = 1000000;
    total.stage1Count = 99; // not shown
    total.price = 77;       // not shown
    const struct {
        const char* picture;
        const char* text;
    } rows[] = {
        {"res/result/bg_price_rare.png", "3"},          {"res/result/bg_price_silver.png", "12"},
        {"res/result/bg_price_normal.png", "1,234"},    {"res/result/bg_price_miss.png", "0"},
        {"res/result/bg_price_dummy.png", "1,000,000"},
    };
    for (int r = 0; r < PricePlates::kRows; ++r) {
        EXPECT_STREQ(PricePlates::picture(r), rows[r].picture) << r;
        EXPECT_EQ(PricePlates::text(total, r), rows[r].text) << r;
        EXPECT_EQ(PricePlates::plateFrame(r), engine::Rect(-320, 20 + 87.0f * r, 278, 70)) << r;
        EXPECT_EQ(PricePlates::labelFrame(r), engine::Rect(144, 19.0f + r, 55, 40)) << r;
    }
}
