// Art that must not hide what a player reads, checked on kuri-sim
// screenshots (640 x 960, two pixels a design unit, origin top-left): the
// combo badge ends below the quota's digits, a card's longest description
// sits inside its writing area on its ruled lines, and the title looks the
// same in a narrow window as in a wide one.

#include "SimRun.h"
#include "View/Collection/CollectionCatalog.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using nlohmann::json;

namespace {

constexpr float kPixelsPerUnit = 2;

const uint8_t* pixel(const engine::Texture& t, int x, int y) {
    return t.pixels().data() + (static_cast<size_t>(y) * t.pixelWidth() + x) * 4;
}

bool isWhite(const uint8_t* p) {
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}

bool isInk(const uint8_t* p) {
    return p[0] + p[1] + p[2] < 200;
}

/// A folder for one test's screenshots, removed afterwards (unless
/// KURI_KEEP_SHOTS=1, for a look when a check fails).
struct ShotDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kuri-art-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ShotDir() { std::filesystem::create_directories(path); }
    ~ShotDir() {
        if (!std::getenv("KURI_KEEP_SHOTS")) std::filesystem::remove_all(path);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

/// The first node below `node` for which `match` holds, depth first.
template <class Match> const json* find(const json& node, Match match) {
    if (match(node)) return &node;
    if (auto c = node.find("children"); c != node.end())
        for (const json& child : *c)
            if (const json* hit = find(child, match)) return hit;
    return nullptr;
}

const json* named(const json& root, const std::string& name) {
    return find(root, [&](const json& n) { return n.value("name", "") == name; });
}

} // namespace

// From ten catches in a row the badge shows, centred at (285, 383) under the
// date panel: at rest it ends below the quota's digits, whose every column
// stays readable.
TEST(ArtScreenshot, TheComboBadgeEndsBelowTheQuotasDigits) {
    ShotDir dir;
    std::string script = "until FallLayer\nautoplay on\nwait 20\n";
    const int kShots = 25;
    for (int i = 0; i < kShots; ++i)
        script +=
            "wait 2\nscreenshot " + dir.file("play" + std::to_string(i) + ".png") + "\ntree\n";
    SimRun r = SimRun::run(script, {"--start", "FallLayer", "--set", "init=true", "--set",
                                    "init_play=true", "--seed", "3", "--date", "2027-03-04"});
    ASSERT_EQ(r.status, 0) << r.trace.substr(0, 2000);
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), static_cast<size_t>(kShots));
    int checked = 0;
    for (int i = 0; i < kShots; ++i) {
        const json& root = trees[static_cast<size_t>(i)]["root"];
        const json* combo = named(root, "comboNode");
        const json* label = named(root, "comboLabel");
        const json* quota = named(root, "quotaLabel");
        ASSERT_TRUE(combo && label && quota);
        // Badges of ten and more, at rest (the pulse of a new catch is short).
        if (!(*combo)["visible"].get<bool>() || (*combo)["scale"][0].get<float>() != 1.0f ||
            std::atoi((*label)["text"].get<std::string>().c_str()) < 10)
            continue;
        const json* badge = find(*combo, [](const json& n) {
            return n.value("visible", false) &&
                   n.value("name", "").rfind("comboBackground", 0) == 0;
        });
        ASSERT_NE(badge, nullptr);
        auto shot = engine::Texture::createFromFile(dir.file("play" + std::to_string(i) + ".png"));
        auto picture = engine::Texture::createFromFile(std::string(KURI_RESOURCE_DIR) + "/" +
                                                       (*badge)["texture"].get<std::string>());
        ASSERT_TRUE(shot && picture);

        // The badge's top-most opaque row, on the screen.
        float size = (*badge)["size"][1].get<float>();
        EXPECT_LE(size, 64) << "badge pictures are at most 64 units tall";
        int top = -1;
        for (int y = 0; y < picture->pixelHeight() && top < 0; ++y)
            for (int x = 0; x < picture->pixelWidth(); ++x)
                if (pixel(*picture, x, y)[3] > 128) {
                    top = y;
                    break;
                }
        ASSERT_GE(top, 0);
        float badgeTop = (480 - ((*badge)["world"][1].get<float>() + size / 2)) * kPixelsPerUnit +
                         static_cast<float>(top) * size * kPixelsPerUnit /
                             static_cast<float>(picture->pixelHeight());

        // The quota's white digits within its box, and their lowest row.
        float qx = (*quota)["world"][0].get<float>(), qy = (*quota)["world"][1].get<float>();
        int left = static_cast<int>((qx - 79) * kPixelsPerUnit);
        int right = static_cast<int>((qx + 79) * kPixelsPerUnit);
        int digitsBottom = -1, digitsRight = -1;
        for (int y = static_cast<int>((480 - qy - 25) * kPixelsPerUnit);
             y < static_cast<int>((480 - qy + 25) * kPixelsPerUnit); ++y)
            for (int x = left; x < right; ++x)
                if (isWhite(pixel(*shot, x, y))) {
                    digitsBottom = std::max(digitsBottom, y);
                    digitsRight = std::max(digitsRight, x);
                }
        ASSERT_GE(digitsBottom, 0) << "no digits drawn";
        EXPECT_GT(badgeTop, static_cast<float>(digitsBottom))
            << "shot " << i << ": the badge reaches up to the quota's digits";
        EXPECT_GT(static_cast<float>(digitsRight), (qx + 79 - 12) * kPixelsPerUnit)
            << "shot " << i << ": the quota's last digit is not drawn";
        ++checked;
    }
    EXPECT_GE(checked, 3) << "too few screenshots with a combo of ten or more at rest";
}

// The card of the entry with the longest description, in both collections:
// its ink stays inside the writing area with room to its borders, and
// every line of it sits on a ruled line of the card, none running through
// it.
TEST(ArtScreenshot, ACardsLongestDescriptionSitsInsideItsWritingArea) {
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(KURI_RESOURCE_DIR);
    files.addSearchPath("data");
    struct Kind {
        CollectionKind kind;
        const char* screen;
        const char* owned;
        const char* seen;
    } kinds[] = {
        {CollectionKind::Normal, "CollectionScene", "has_collection_", "init_collection=true"},
        {CollectionKind::Ura, "UraCollectionScene", "has_ura_collection_",
         "init_ura_collection=true"},
    };
    for (const Kind& k : kinds) {
        CollectionCatalog catalog = CollectionCatalog::read(k.kind);
        ASSERT_FALSE(catalog.empty());
        const CollectionEntry* longest = &catalog.entries().front();
        for (const CollectionEntry& e : catalog.entries())
            if (e.text.size() > longest->text.size()) longest = &e;
        ShotDir dir;
        std::string chestnut = CollectionCatalog::chestnutPicture(k.kind, longest->uid);
        SimRun r = SimRun::run("until " + std::string(k.screen) + "\npress " +
                                   chestnut.substr(4, chestnut.size() - 8) +
                                   "\nwait 1\nscreenshot " + dir.file("card.png") + "\ntree\n",
                               {"--start", k.screen, "--set", "init=true", "--set", k.seen, "--set",
                                k.owned + std::to_string(longest->uid) + "=1"});
        ASSERT_EQ(r.status, 0) << r.trace.substr(0, 2000);
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        const json* label = find(
            trees[0]["root"], [&](const json& n) { return n.value("text", "") == longest->text; });
        ASSERT_NE(label, nullptr) << k.screen << ": no label shows " << longest->text;
        auto shot = engine::Texture::createFromFile(dir.file("card.png"));
        ASSERT_TRUE(shot);

        // The label's box, in pixels.
        float cx = (*label)["world"][0].get<float>(), cy = (*label)["world"][1].get<float>();
        float w = (*label)["size"][0].get<float>(), h = (*label)["size"][1].get<float>();
        int left = static_cast<int>((cx - w / 2) * kPixelsPerUnit);
        int right = static_cast<int>((cx + w / 2) * kPixelsPerUnit);
        int top = static_cast<int>((480 - cy - h / 2) * kPixelsPerUnit);
        int bottom = static_cast<int>((480 - cy + h / 2) * kPixelsPerUnit);

        // Rows of text ink, grouped into lines; the ink's left and right.
        std::vector<std::pair<int, int>> lines; // first and last row
        int inkLeft = right, inkRight = left;
        for (int y = top; y < bottom; ++y) {
            int n = 0, first = right, last = left;
            for (int x = left; x < right; ++x)
                if (isInk(pixel(*shot, x, y))) {
                    ++n;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            // A row dark across the box is the writing area's border.
            if (n < 3 || n > (right - left) * 4 / 5) continue;
            inkLeft = std::min(inkLeft, first);
            inkRight = std::max(inkRight, last);
            if (!lines.empty() && lines.back().second >= y - 2)
                lines.back().second = y;
            else
                lines.push_back({y, y});
        }
        ASSERT_GE(lines.size(), 2u) << k.screen;

        // The writing area's border: the first outline pixel left of the
        // ink, and right of it, on the middle of the first line.
        int row = (lines[0].first + lines[0].second) / 2;
        int border = inkLeft - 1;
        while (border > 0 && !isInk(pixel(*shot, border, row)))
            --border;
        int borderRight = inkRight + 1;
        while (borderRight < shot->pixelWidth() - 1 && !isInk(pixel(*shot, borderRight, row)))
            ++borderRight;
        EXPECT_GE(inkLeft - border, 12) << k.screen << ": the text touches the area's left edge";
        EXPECT_GE(borderRight - inkRight, 12) << k.screen << ": the text touches its right edge";

        // Ruled rows: rows of the writing area (beside the ink) that are
        // dashed in the rule's colour rather than the paper's.
        auto ruled = [&](int y) {
            int n = 0;
            for (int x = border + 4; x < border + 24; ++x) {
                const uint8_t* p = pixel(*shot, x, y);
                if (p[0] < 235 && p[0] > 150 && p[2] < p[0]) ++n;
            }
            return n >= 4;
        };
        for (const auto& [first, last] : lines) {
            bool under = false;
            for (int y = last; y <= last + 6; ++y)
                under = under || ruled(y);
            EXPECT_TRUE(under) << k.screen << ": no ruled line under the text line at " << first;
            for (int y = first + 2; y < last - 2; ++y)
                EXPECT_FALSE(ruled(y))
                    << k.screen << ": a ruled line runs through the text at " << y;
        }
    }
    files.clearSearchPaths();
    files.setResourceRoot("");
}

// A window of 240 x 360 draws the title as 320 x 480 does (the same pictures
// at the same places), with no picture missing, and its subtitle is clear of
// the logo's outline.
TEST(ArtScreenshot, TheTitleShowsTheSameInANarrowWindow) {
    ShotDir dir;
    const std::string script = "until TopScene\nwait 3\nscreenshot " + dir.file("%s.png") + "\n";
    auto run = [&](const std::string& window) {
        std::string s = script;
        s.replace(s.find("%s"), 2, window);
        return SimRun::run(s, {"--start", "TopScene", "--set", "init=true", "--window", window,
                               "--date", "2027-03-04", "--seed", "1"});
    };
    SimRun wide = run("640x960");
    SimRun narrow = run("240x360");
    ASSERT_EQ(wide.status, 0);
    ASSERT_EQ(narrow.status, 0);
    for (const auto& e : narrow.of("log"))
        EXPECT_EQ(e["text"].get<std::string>().find("cannot load picture"), std::string::npos)
            << e["text"];
    auto a = engine::Texture::createFromFile(dir.file("640x960.png"));
    auto b = engine::Texture::createFromFile(dir.file("240x360.png"));
    ASSERT_TRUE(a && b);
    int compared = 0, same = 0, dark = 0;
    for (int y = 0; y < a->pixelHeight(); y += 2)
        for (int x = 0; x < a->pixelWidth(); x += 2) {
            const uint8_t *p = pixel(*a, x, y), *q = pixel(*b, x, y);
            ++compared;
            if (std::abs(p[0] - q[0]) <= 8 && std::abs(p[1] - q[1]) <= 8 &&
                std::abs(p[2] - q[2]) <= 8)
                ++same;
            if (q[0] + q[1] + q[2] < 30) ++dark;
        }
    EXPECT_GE(same, compared * 99 / 100) << same << " of " << compared << " pixels agree";
    EXPECT_LT(dark, compared / 20) << "the narrow title is mostly black";

    // The subtitle's band (y 186..202 units, x 100..220) has no outline
    // crossing it: every dark pixel there belongs to its letters, so no row
    // of it is dark from one end of the band to the other.
    for (int y = 372; y < 404; ++y) {
        int run = 0, longest = 0;
        for (int x = 190; x < 450; ++x) {
            run = isInk(pixel(*a, x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 40) << "an outline runs through the subtitle at row " << y;
    }
}

// Sound off shows a slash across the title's speaker, not only the waves
// gone; sound on again takes it away.
TEST(ArtScreenshot, SoundOffShowsASlashOverTheSpeaker) {
    ShotDir dir;
    SimRun r =
        SimRun::run("until TopScene\nwait 3\nscreenshot " + dir.file("on.png") +
                        "\ntap 296 409\nwait 0.5\nscreenshot " + dir.file("off.png") +
                        "\ntap 296 409\nwait 0.5\nscreenshot " + dir.file("again.png") + "\n",
                    {"--start", "TopScene", "--set", "init=true"});
    ASSERT_EQ(r.status, 0) << r.trace.substr(0, 2000);
    // Red pixels over the speaker's disc (centre (292, 71) from the top, 19 units).
    auto red = [&](const char* name) {
        auto shot = engine::Texture::createFromFile(dir.file(name));
        EXPECT_TRUE(shot);
        if (!shot) return 0;
        int n = 0;
        for (int y = 104; y < 180; ++y)
            for (int x = 546; x < 622; ++x) {
                const uint8_t* p = pixel(*shot, x, y);
                if (p[0] > 180 && p[1] < 110 && p[2] < 90) ++n;
            }
        return n;
    };
    EXPECT_LT(red("on.png"), 10) << "no slash while the sound is on";
    EXPECT_GT(red("off.png"), 100) << "no slash when the sound is off";
    EXPECT_LT(red("again.png"), 10) << "the slash stays when the sound is on again";
}
