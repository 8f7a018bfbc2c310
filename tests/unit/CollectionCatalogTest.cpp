/*
 * Checks how a catalogue is built from parsed plist data, how tags, owned ids and random draws
 * lead to entries, and what the shipped lists contain. Most tests build a numbered list in memory
 * with catalogOf and pass ownership as a predicate from owning, so they need no saved game. The
 * random draw is passed in as well, which lets a test fix the number and predict the entry. The
 * last test reads the real files and must set up the shared FileUtils before it does.
 */
#include "View/Collection/CollectionCatalog.h"

#include "../files/LogCapture.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

/// A catalogue of `n` entries numbered in order.
CollectionCatalog catalogOf(int n) {
    // The entries go through fromValue just as parsed ones do, with uid equal to index. For n = 0
    // the result is an empty array, which is a valid empty catalogue and not a wrong type.
    engine::Value root = engine::Value::array();
    for (int i = 0; i < n; ++i) {
        engine::Value e = engine::Value::dictionary();
        e.set("uid", i);
        e.set("name", "name " + std::to_string(i));
        e.set("text", "text " + std::to_string(i));
        root.push(e);
    }
    return CollectionCatalog::fromValue(root, "test");
}

/// Owns exactly the listed ids.
CollectionCatalog::Owned owning(std::set<int> ids) {
    // The set is captured by value because the predicate outlives the parameter; a reference would
    // dangle.
    return [ids](int id) { return ids.count(id) > 0; };
}

} // namespace

TEST(CollectionCatalog, ReadsEntriesInFileOrder) {
    // The first dictionary carries an unknown key and the second lists name before uid: keys are
    // looked up by name and extras are ignored.
    auto catalog = CollectionCatalog::fromValue(engine::parsePlist(R"(<plist><array>
        <dict><key>uid</key><integer>0</integer><key>name</key><string>a</string>
              <key>text</key><string>first</string><key>extra</key><true/></dict>
        <dict><key>name</key><string>b</string><key>uid</key><integer>1</integer>
              <key>text</key><string>second</string></dict>
        </array></plist>)"),
                                                "x.plist");
    ASSERT_EQ(catalog.size(), 2);
    EXPECT_EQ(catalog.entries()[0], (CollectionEntry{0, "a", "first"}));
    EXPECT_EQ(catalog.entries()[1], (CollectionEntry{1, "b", "second"}));
}

TEST(CollectionCatalog, FaultyFilesKeepNumberingAndSayWhy) {
    LogCapture log("debug");
    // Not an array at all: nothing to show.
    EXPECT_TRUE(CollectionCatalog::fromValue(engine::Value::dictionary(), "d.plist").empty());
    // A default Value is refused just like the dictionary above. Each refusal logs one line, so
    // the second line is the one that names gone.plist.
    EXPECT_TRUE(CollectionCatalog::fromValue(engine::Value(), "gone.plist").empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1], "collection catalogue gone.plist is not a list of entries");

    // A stray element keeps its place, so later entries keep their numbers.
    log.clear();
    // Element 0 is no dictionary and becomes a blank entry with uid 0. Element 1 has no uid and
    // takes 1 from its place in the list.
    auto catalog = CollectionCatalog::fromValue(engine::parsePlist(R"(<plist><array>
        <string>junk</string>
        <dict><key>name</key><string>b</string></dict>
        <dict><key>uid</key><integer>2</integer><key>name</key><string>c</string>
              <key>text</key><string>t</string></dict>
        </array></plist>)"),
                                                "bad.plist");
    ASSERT_EQ(catalog.size(), 3);
    EXPECT_EQ(catalog.entries()[0], (CollectionEntry{0, "", ""}));
    EXPECT_EQ(catalog.entries()[1], (CollectionEntry{1, "b", ""}));
    EXPECT_EQ(catalog.entries()[2], (CollectionEntry{2, "c", "t"}));
    // Two entries are faulty, yet the file is reported once.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"collection catalogue bad.plist has incomplete entries"});
}

TEST(CollectionCatalog, TagsOpenTheirEntryOrTheOldMansCard) {
    auto catalog = catalogOf(15);
    // Fifteen entries answer to tags 0 to 14. Tags 98 and 100 show that 99 is a single special
    // value and not the start of a range.
    struct Case {
        int tag;
        int uid; // -1: no entry
    } cases[] = {{0, 0}, {14, 14}, {99, 99}, {15, -1}, {-1, -1}, {98, -1}, {100, -1}};
    for (const auto& c : cases) {
        const CollectionEntry* e = catalog.entryForTag(c.tag);
        if (c.uid < 0) {
            EXPECT_EQ(e, nullptr) << c.tag;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.tag;
        EXPECT_EQ(e->uid, c.uid) << c.tag;
    }
    // The old man's card is built in, even where a catalogue is long enough
    // to have an entry 99 of its own.
    auto big = catalogOf(120);
    // Compared by address, since entry 99 of the big catalogue also has uid 99 and a check of the
    // uid could not tell the two apart.
    EXPECT_EQ(big.entryForTag(99), &CollectionCatalog::oyajiEntry());
    EXPECT_EQ(CollectionCatalog::oyajiEntry().name, "do vad");
    EXPECT_EQ(
        CollectionCatalog::oyajiEntry().text,
        "くりひろいに命をかけるこの道40年のベテラン。にもかかわらず自分では一切くりひろいはせず"
        "バイトに任せっきり。寡黙。");
    EXPECT_EQ(catalogOf(0).entryForTag(0), nullptr);
}

TEST(CollectionCatalog, OwnershipRules) {
    auto catalog = catalogOf(15);
    std::set<int> all;
    for (int i = 0; i < 15; ++i)
        all.insert(i);
    std::set<int> allButLast = all;
    allButLast.erase(14);

    struct Case {
        const char* what;
        std::set<int> owned;
        bool allOwned;
        int count;
    } cases[] = {
        {"none", {}, false, 0},
        {"a few", {0, 3, 12}, false, 3},
        {"all but the last", allButLast, false, 14},
        {"all", all, true, 15},
        // Ownership of numbers outside the catalogue counts for nothing.
        {"all and more",
         [&] {
             // Works on a copy, so the set used by the row above stays as it is. The copy holds 17
             // ids, of which 15 lie in the catalogue.
             auto s = all;
             s.insert(15);
             s.insert(99);
             return s;
         }(),
         true, 15},
        {"outside only", {15, 99}, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalog.allOwned(owning(c.owned)), c.allOwned) << c.what;
        EXPECT_EQ(catalog.ownedCount(owning(c.owned)), c.count) << c.what;
    }
    // An empty catalogue has nothing to own, so it is never complete.
    EXPECT_FALSE(catalogOf(0).allOwned([](int) { return true; }));
    // The twelve listed ids leave 3, 12 and 14 of the range 0 to 14, returned in ascending order.
    EXPECT_EQ(catalog.unownedIds(owning({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13})),
              (std::vector<int>{3, 12, 14}));
}

TEST(CollectionCatalog, EarnedEntry) {
    auto catalog = catalogOf(15);
    uint32_t next = 0;
    // Captures next by reference, so assigning to next sets what the following draw returns.
    auto draw = [&next] { return next; };

    // Without a rare chestnut always entry 0, owned or not.
    next = 7;
    // The draw of 7 must have no effect here; only a rare chestnut brings it into play.
    EXPECT_EQ(catalog.earnedEntry(false, owning({}), draw), 0);
    EXPECT_EQ(catalog.earnedEntry(false, owning({0}), draw), 0);

    // With one: the draw picks among the unowned, entry 0 included.
    auto owned = owning({1, 2, 4});
    std::vector<int> seen;
    // The loop counter is the draw itself. Owning 1, 2 and 4 leaves twelve candidates, and the
    // draw is an index into them: 0 gives entry 0, 1 gives 3, 2 gives 5.
    for (next = 0; next < 12; ++next)
        seen.push_back(catalog.earnedEntry(true, owned, draw));
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    next = 12 + 3; // reduced modulo the 12 candidates
    // 15 % 12 is 3, the fourth of the candidates 0, 3, 5, 6, hence entry 6.
    EXPECT_EQ(catalog.earnedEntry(true, owned, draw), 6);

    // All owned: 1 … 14, never 0.
    auto everything = [](int) { return true; };
    for (uint32_t d : {0u, 13u, 14u, 4294967295u}) {
        next = d;
        // A draw of 13 gives 14 and 14 wraps to 1. The largest draw leaves 3 and gives 4; it must
        // be reduced while unsigned, as converting it to int first would make it negative.
        EXPECT_EQ(catalog.earnedEntry(true, everything, draw), static_cast<int>(d % 14) + 1) << d;
    }
    // Too small a catalogue to pick anything but 0 (no division by zero).
    next = 5;
    EXPECT_EQ(catalogOf(1).earnedEntry(true, everything, draw), 0);
    EXPECT_EQ(catalogOf(0).earnedEntry(true, everything, draw), 0);
}

TEST(CollectionCatalog, NewOnTheFirstAwardOnly) {
    EXPECT_FALSE(CollectionCatalog::isNewEntry(0));
    EXPECT_TRUE(CollectionCatalog::isNewEntry(1));
    EXPECT_FALSE(CollectionCatalog::isNewEntry(2));
}

TEST(CollectionCatalog, PicturesAndFilesByKind) {
    using K = CollectionKind;
    // The names are C strings, so STREQ is needed to compare their text and not their addresses.
    EXPECT_STREQ(CollectionCatalog::fileName(K::Normal), "collection_data.plist");
    EXPECT_STREQ(CollectionCatalog::fileName(K::Ura), "ura_collection_data.plist");
    EXPECT_EQ(CollectionCatalog::chestnutPicture(K::Normal, 7), "res/result/kuri/7.png");
    EXPECT_EQ(CollectionCatalog::chestnutPicture(K::Ura, 11), "res/result/ura_kuri/11.png");
    EXPECT_EQ(CollectionCatalog::numberPlatePicture(K::Normal, 99), "res/collection/num/99.png");
    EXPECT_EQ(CollectionCatalog::numberPlatePicture(K::Ura, 0), "res/collection/ura_num/0.png");
}

TEST(CollectionCatalog, ShippedCataloguesAreWhole) {
    ASSERT_TRUE(
        std::filesystem::exists(std::string(KURI_RESOURCE_DIR) + "/data/collection_data.plist"))
        << "resource pack not built: the build makes it";
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(KURI_RESOURCE_DIR);
    // The FileUtils instance is shared by the whole process; clearing first drops search paths
    // that an earlier test may have left.
    files.clearSearchPaths();
    files.addSearchPath("data");
    LogCapture log("debug");
    struct Case {
        CollectionKind kind;
        int size;
    } cases[] = {{CollectionKind::Normal, 15}, {CollectionKind::Ura, 12}};
    for (const auto& c : cases) {
        auto catalog = CollectionCatalog::read(c.kind);
        ASSERT_EQ(catalog.size(), c.size);
        for (int i = 0; i < catalog.size(); ++i) {
            EXPECT_EQ(catalog.entries()[i].uid, i);
            EXPECT_FALSE(catalog.entries()[i].name.empty()) << i;
            EXPECT_FALSE(catalog.entries()[i].text.empty()) << i;
        }
    }
    // Faulty entries are renumbered by place, so the uid check alone would not notice a missing
    // uid. The silent log shows that nothing had to be filled in.
    EXPECT_TRUE(log.lines().empty());
    files.clearSearchPaths();
}
