// What a player sees of the pause popup and of the first play's how-to
// panel, read from kuri-sim screenshots: each picture shows where the tree
// puts it, with its own pixels, and the popup dims the play behind it.

#include "PlayScript.h"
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

// Every channel of a screenshot pixel may be this far from what the picture
// (or the dimmed play) holds: the software renderer filters and rounds.
constexpr int kTolerance = 8;
// Share of the compared pixels that must be within it; the rest are the
// edges of strokes and letters, where filtering blends neighbours.
constexpr double kShare = 0.97;
// Screenshots are 640 x 960: two pixels a design unit.
constexpr float kPixelsPerUnit = 2;

/// A screen rectangle in screenshot pixels (origin top-left).
struct PixelRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool holds(float x, float y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

/// Where the tree draws the first visible sprite whose texture contains
/// `name`: its anchor point is at `world`, its size scaled by every
/// ancestor (none of them turned).
std::optional<PixelRect> placed(const json& node, const std::string& name, float scaleX = 1,
                                float scaleY = 1) {
    if (!node.value("visible", false)) return std::nullopt;
    scaleX *= node["scale"][0].get<float>();
    scaleY *= node["scale"][1].get<float>();
    auto texture = node.find("texture");
    if (texture != node.end() && texture->is_string() &&
        texture->get<std::string>().find(name) != std::string::npos) {
        float w = node["size"][0].get<float>() * scaleX, h = node["size"][1].get<float>() * scaleY;
        float left = node["world"][0].get<float>() - node["anchor"][0].get<float>() * w;
        float bottom = node["world"][1].get<float>() - node["anchor"][1].get<float>() * h;
        return PixelRect{left * kPixelsPerUnit, (480 - bottom - h) * kPixelsPerUnit,
                         w * kPixelsPerUnit, h * kPixelsPerUnit};
    }
    for (const json& child : node["children"])
        if (auto r = placed(child, name, scaleX, scaleY)) return r;
    return std::nullopt;
}

/// The texture path of that sprite.
std::string texturePath(const json& node, const std::string& name) {
    if (auto t = node.find("texture"); t != node.end() && t->is_string()) {
        std::string path = t->get<std::string>();
        if (path.find(name) != std::string::npos) return path;
    }
    for (const json& child : node["children"])
        if (std::string p = texturePath(child, name); !p.empty()) return p;
    return {};
}

bool near(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kTolerance) return false;
    return true;
}

struct Share {
    int compared = 0, matched = 0;
    double value() const { return compared ? double(matched) / compared : 0; }
};

const uint8_t* pixel(const engine::Texture& t, int x, int y) {
    return t.pixels().data() + (static_cast<size_t>(y) * t.pixelWidth() + x) * 4;
}

/// How much of `rect` of the screenshot shows `picture` stretched over it:
/// every second pixel whose picture pixel is opaque, leaving out a border
/// of two pixels and the rectangles in `covered`.
Share showsPicture(const engine::Texture& shot, const engine::Texture& picture, PixelRect rect,
                   const std::vector<PixelRect>& covered = {}) {
    Share s;
    for (float y = rect.top + 2; y < rect.top + rect.height - 2; y += 2)
        for (float x = rect.left + 2; x < rect.left + rect.width - 2; x += 2) {
            bool hidden = x < 0 || y < 0 || x >= shot.pixelWidth() || y >= shot.pixelHeight();
            for (const PixelRect& c : covered)
                hidden = hidden || c.holds(x, y);
            if (hidden) continue;
            int px = static_cast<int>((x - rect.left) / rect.width * picture.pixelWidth());
            int py = static_cast<int>((y - rect.top) / rect.height * picture.pixelHeight());
            const uint8_t* want = pixel(picture, px, py);
            if (want[3] != 255) continue;
            ++s.compared;
            if (near(pixel(shot, static_cast<int>(x), static_cast<int>(y)), want)) ++s.matched;
        }
    return s;
}

/// How much of `rect` of `after` is `before` darkened by the popup's half
/// black veil (alpha 127 of 255).
Share dimmed(const engine::Texture& before, const engine::Texture& after, PixelRect rect) {
    Share s;
    for (int y = static_cast<int>(rect.top); y < rect.top + rect.height; y += 2)
        for (int x = static_cast<int>(rect.left); x < rect.left + rect.width; x += 2) {
            const uint8_t* b = pixel(before, x, y);
            uint8_t want[3];
            for (int c = 0; c < 3; ++c)
                want[c] = static_cast<uint8_t>(std::lround(b[c] * 128.0 / 255.0));
            ++s.compared;
            if (near(pixel(after, x, y), want)) ++s.matched;
        }
    return s;
}

/// A folder for one test's screenshots, removed afterwards.
struct ShotDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kuri-shots-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ShotDir() { std::filesystem::create_directories(path); }
    ~ShotDir() {
        // KURI_KEEP_SHOTS=1 keeps them for a look when a check fails.
        if (!std::getenv("KURI_KEEP_SHOTS")) std::filesystem::remove_all(path);
    }
    std::string file(const char* name) const { return (path / name).string(); }
};

engine::RefPtr<engine::Texture> loadResource(const std::string& path) {
    return engine::Texture::createFromFile(std::string(KURI_RESOURCE_DIR) + "/" + path);
}

/// Checks that `name`'s sprite shows its picture in the screenshot.
void expectPictureShown(const engine::Texture& shot, const json& root, const std::string& name,
                        const std::vector<PixelRect>& covered = {}) {
    std::optional<PixelRect> rect = placed(root, name);
    ASSERT_TRUE(rect) << name << " is not in the tree";
    auto picture = loadResource(texturePath(root, name));
    ASSERT_TRUE(picture) << name;
    Share s = showsPicture(shot, *picture, *rect, covered);
    EXPECT_GT(s.compared, 1000) << name;
    EXPECT_GE(s.value(), kShare) << name << ": " << s.matched << " of " << s.compared
                                 << " pixels show the picture";
}

} // namespace

// The pause popup over the play: its three buttons show their pictures at
// their places, and around them the play is dimmed to half.
TEST(PopupScreenshot, PausePopupShowsItsButtonsOverTheDimmedPlay) {
    ShotDir dir;
    SimRun r = SimRun::run(play::frames(play::kOpeningFrames + 30) + "screenshot " +
                               dir.file("play.png") + "\npress btn_pause\nwait 1\nscreenshot " +
                               dir.file("paused.png") + "\ntree\n",
                           play::playOptions("2027-03-01", 1));
    ASSERT_EQ(r.status, 0) << r.trace;
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    const json& root = trees[0]["root"];
    auto before = engine::Texture::createFromFile(dir.file("play.png"));
    auto shot = engine::Texture::createFromFile(dir.file("paused.png"));
    ASSERT_TRUE(before && shot);

    std::vector<PixelRect> buttons;
    for (const char* button : {"btn_retry", "btn_title", "btn_close"}) {
        expectPictureShown(*shot, root, button);
        if (auto rect = placed(root, button)) buttons.push_back(*rect);
    }
    ASSERT_EQ(buttons.size(), 3u);
    // Around the buttons the play is dimmed: the grass beside the basket and
    // the hills at the sides, where nothing moves while the play is paused
    // (chestnuts hang and pop in further up, the calendar ticks at the top).
    const PixelRect stillPlaces[] = {
        {100, 800, 70, 150}, {490, 800, 146, 150}, {0, 600, 40, 160}, {600, 600, 40, 160}};
    for (const PixelRect& place : stillPlaces) {
        for (const PixelRect& button : buttons)
            ASSERT_FALSE(button.holds(place.left, place.top)) << "a button covers the place";
        Share s = dimmed(*before, *shot, place);
        EXPECT_GT(s.compared, 1000);
        EXPECT_GE(s.value(), kShare) << place.left << "," << place.top << ": " << s.matched
                                     << " of " << s.compared << " pixels dimmed";
    }
}

// The first play shows the how-to panel and its OK button over the play.
TEST(PopupScreenshot, FirstPlayShowsTheHowToPanel) {
    ShotDir dir;
    SimRun r =
        SimRun::run("until FallLayer 5\nwait 2\nscreenshot " + dir.file("howto.png") + "\ntree\n",
                    {"--start", "FallLayer", "--date", "2027-03-01", "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.trace;
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    const json& root = trees[0]["root"];
    auto shot = engine::Texture::createFromFile(dir.file("howto.png"));
    ASSERT_TRUE(shot);
    std::optional<PixelRect> ok = placed(root, "btn_ok");
    ASSERT_TRUE(ok);
    expectPictureShown(*shot, root, "bg_howto", {*ok});
    expectPictureShown(*shot, root, "btn_ok");
}
