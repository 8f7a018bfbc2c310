/*
 * Checks how a window's place and size are kept between runs: where the file lies, writing and
 * reading it, and fitting the result to the displays there are now. Reading gives either a whole
 * placement or nothing, and a file that cannot be understood is treated like a missing one.
 * Clamping is separate from reading, so a stored placement may lie off every display until it is
 * clamped.
 */
#include "apps/kuri/WindowPlacement.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using kuri::DisplayArea;
using kuri::WindowPlacement;

namespace {

class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "kuri-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/config/kuri/window.conf";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Makes the folder itself, so that reading can be tested without relying on
    // writeWindowPlacement().
    void writeFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    std::string dir, path, error;
};

} // namespace

TEST(WindowPlacementPath, UnderTheXdgConfigFolderOrDotConfig) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string path;
    };
    // An empty or relative first value counts as unset, and without a home folder as well the path
    // is empty.
    const Case cases[] = {
        {"/x/conf", "/home/a", "/x/conf/kuri/window.conf"},
        {nullptr, "/home/a", "/home/a/.config/kuri/window.conf"},
        {"", "/home/a", "/home/a/.config/kuri/window.conf"},
        {"relative", "/home/a", "/home/a/.config/kuri/window.conf"}, // only absolute ones count
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // Streaming a null char pointer is undefined, hence the "(unset)" text.
    for (const Case& c : cases)
        EXPECT_EQ(kuri::windowPlacementPath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST_F(Placement, WrittenAndReadBackMakingTheFolderAndLeavingNoTemporaryFile) {
    const WindowPlacement p{-50, 30, 700, 900, true};
    ASSERT_TRUE(kuri::writeWindowPlacement(path, p, error)) << error;
    EXPECT_EQ(kuri::readWindowPlacement(path), p);
    // The second write goes to an existing file and differs in every field, so a value left over
    // from the first would show.
    const WindowPlacement q{10, 20, 640, 960, false};
    ASSERT_TRUE(kuri::writeWindowPlacement(path, q, error)) << error;
    EXPECT_EQ(kuri::readWindowPlacement(path), q) << "replaced";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/config/kuri"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(Placement, AFolderThatCannotBeMadeIsAnError) {
    // A plain file takes the folder's name, so the folders below it cannot be made.
    std::ofstream(dir + "/config") << "a file where the folder should be";
    EXPECT_FALSE(kuri::writeWindowPlacement(path, {0, 0, 640, 960}, error));
    EXPECT_NE(error.find("config"), std::string::npos) << error;
}

TEST_F(Placement, FilesThatAreNotWholePlacementsAreIgnored) {
    struct Case {
        std::string text;
        std::optional<WindowPlacement> read;
    };
    // Keys may come in any order, with blank lines, leading spaces and unknown keys between them,
    // and fullscreen may be left out. Since leading spaces are allowed, the case with 5000 of them
    // fails by its size alone.
    const Case cases[] = {
        {"x 1\ny 2\nwidth 300\nheight 400\n", WindowPlacement{1, 2, 300, 400, false}},
        {"\nheight 400\nwidth 300\n  y 2\nx 1\nlater 7\nfullscreen 1",
         WindowPlacement{1, 2, 300, 400, true}},
        {"x 1\ny 2\nwidth 300\n", std::nullopt},                     // a key missing
        {"x 1\ny 2\nwidth 300\nheight 4e2\n", std::nullopt},         // not a whole number
        {"x 1\ny 2\nwidth 300\nheight 99999999999\n", std::nullopt}, // out of range
        {"x 1\ny 2\nwidth 0\nheight 400\n", std::nullopt},           // no size
        {"x 1\ny 2\nwidth 300\nheight 400 500\n", std::nullopt},     // two values
        {"x\ny 2\nwidth 300\nheight 400\n", std::nullopt},           // none
        {std::string(5000, ' ') + "x 1\ny 2\nwidth 300\nheight 400\n", std::nullopt}, // too big
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        writeFile(c.text);
        EXPECT_EQ(kuri::readWindowPlacement(path), c.read) << c.text.substr(0, 60);
    }
    std::filesystem::remove(path);
    EXPECT_EQ(kuri::readWindowPlacement(path), std::nullopt) << "missing";
}

TEST(WindowPlacementClamp, TheWholeWindowLandsOnTheDisplayItOverlapsMost) {
    const std::vector<DisplayArea> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    struct Case {
        const char* what;
        WindowPlacement in, out;
    };
    // The second display spans x 1920 to 3200, so a 640 wide window at 3000 moves to 3200 - 640 =
    // 2560. Coming from beyond the first display's corner, it ends at 1920 - 640 = 1280 and 1050 -
    // 960 = 90. In the last case 2147483000 + 960 is more than a 32-bit int holds.
    const Case cases[] = {
        {"inside: unchanged", {100, 50, 640, 960}, {100, 50, 640, 960}},
        {"on the second display", {2000, 10, 640, 960}, {2000, 10, 640, 960}},
        {"mostly on the second, hanging off its right", {3000, 10, 640, 960}, {2560, 10, 640, 960}},
        {"off every display: onto the first", {-5000, -5000, 640, 960}, {0, 0, 640, 960}},
        {"a display gone since: onto the first", {4000, 2000, 640, 960}, {1280, 90, 640, 960}},
        {"taller than the display: shrunk", {10, 10, 640, 2000}, {10, 0, 640, 1050}},
        {"below the smallest window: grown", {10, 10, 20, 30}, {10, 10, 160, 240}},
        {"fullscreen kept", {10, 10, 640, 960, true}, {10, 10, 640, 960, true}},
        {"far-off numbers do not overflow",
         {2147483000, 2147483000, 640, 960},
         {1280, 90, 640, 960}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kuri::clampToDisplays(c.in, two, 160, 240), c.out) << c.what;
    // With no displays to fit to, the placement comes back as it was, even though 50 x 50 is below
    // the smallest size.
    const WindowPlacement anywhere{-9, -9, 50, 50};
    EXPECT_EQ(kuri::clampToDisplays(anywhere, {}, 160, 240), anywhere) << "no displays known";
}
