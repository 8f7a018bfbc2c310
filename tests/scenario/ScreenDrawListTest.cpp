// Every picture a player should see is drawn: a visible sprite whose
// parents are all visible, with no fade on its way down, must put a quad
// that is not fully transparent into the frame's draw list. The tree event
// tells how many quads each node drew ("quads", absent when none).

#include "App/ScreenRegistry.h"
#include "PlayScript.h"
#include "TitleTrace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

/// Where `node` sits in the tree, for messages: types and textures from the top.
std::string pathText(const std::vector<const json*>& path) {
    std::string out;
    for (const json* n : path) {
        if (!out.empty()) out += " > ";
        out += n->value("type", "?");
        if (n->contains("name")) {
            out += '\'';
            out += (*n)["name"].get<std::string>();
            out += '\'';
        }
    }
    return out;
}

/// A fade someone asked for: opacity below full on a node other than a
/// colour layer (whose alpha belongs to its fill alone).
bool fadedOnPurpose(const json& node) {
    return node.value("opacity", 255) < 255 && node.value("type", "") != "LayerColor";
}

/// Scaled to nothing (a picture about to pop in): no area is left to draw.
bool scaledToNothing(const json& node) {
    auto scale = node.find("scale");
    return scale != node.end() && scale->is_array() && scale->size() == 2 &&
           ((*scale)[0] == 0 || (*scale)[1] == 0);
}

/// Visible pictures under `node` that drew nothing although nothing on their
/// way was hidden, faded or scaled away on purpose.
void undrawn(const json& node, std::vector<const json*>& path, std::vector<std::string>& out) {
    if (!node.value("visible", false) || fadedOnPurpose(node) || scaledToNothing(node)) return;
    path.push_back(&node);
    // A sprite batch only lends its texture to the sprites it holds.
    auto texture = node.find("texture");
    bool picture = texture != node.end() && texture->is_string() &&
                   node.value("type", "") != "SpriteBatchNode";
    if (picture && node.value("quads", 0) == 0)
        out.push_back(pathText(path) + " (" + texture->get<std::string>() + ")");
    for (const json& child : node["children"])
        undrawn(child, path, out);
    path.pop_back();
}

std::vector<std::string> undrawnPictures(const json& treeEvent) {
    std::vector<std::string> out;
    std::vector<const json*> path;
    if (treeEvent["root"].is_object()) undrawn(treeEvent["root"], path, out);
    return out;
}

/// Visible nodes that drew something (so a check over an empty tree fails).
int pictures(const json& node) {
    if (!node.value("visible", false)) return 0;
    int n = node.value("quads", 0) > 0 ? 1 : 0;
    for (const json& child : node["children"])
        n += pictures(child);
    return n;
}

void expectEveryPictureDrawn(const SimRun& r, const std::string& what) {
    ASSERT_EQ(r.status, 0) << what << "\n" << r.trace;
    auto trees = r.of("tree");
    ASSERT_FALSE(trees.empty()) << what;
    for (const json& t : trees) {
        EXPECT_GT(pictures(t["root"]), 0) << what << " at frame " << t["f"];
        for (const std::string& missing : undrawnPictures(t))
            ADD_FAILURE() << what << " at frame " << t["f"]
                          << ": drawn fully transparent: " << missing;
    }
}

std::vector<std::string> buildableScreens() {
    std::vector<std::string> names;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        names.emplace_back(ScreenRegistry::nameAt(i));
    return names;
}

class ScreenDrawList : public ::testing::TestWithParam<std::string> {};

} // namespace

// A first start of each screen the table can build (a fresh store: the play
// shows its how-to panel), once its entry has finished and a few seconds on.
TEST_P(ScreenDrawList, EveryVisiblePictureIsDrawn) {
    const std::string& screen = GetParam();
    std::vector<std::string> options = {"--start", screen, "--date", "2027-03-01", "--seed", "1"};
    // A first launch's title hands over to help at once: look at a later one.
    if (screen == "TopScene")
        options.insert(options.end(), title::kLaunched.begin(), title::kLaunched.end());
    SimRun r = SimRun::run("until " + screen + " 5\ntree\nwait 3\ntree\n", options);
    expectEveryPictureDrawn(r, screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDrawList, ::testing::ValuesIn(buildableScreens()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The play itself, past its opening, and its pause popup once it has
// bounced in and while it bounces.
TEST(ScreenDrawListPopups, PausePopupDrawsItsButtons) {
    SimRun r = SimRun::run(play::frames(play::kOpeningFrames + 30) +
                               "tree\npress btn_pause\nframes 6\ntree\nwait 1\ntree\n",
                           play::playOptions("2027-03-01", 1));
    expectEveryPictureDrawn(r, "pause popup");
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 3u);
    // The popup is there in the last two trees, with its three buttons.
    for (size_t i = 1; i < trees.size(); ++i) {
        std::string dump = trees[i].dump();
        for (const char* button : {"btn_retry", "btn_title", "btn_close"})
            EXPECT_NE(dump.find(button), std::string::npos) << button << " in tree " << i;
    }
}
