/*
 * Maps class names to the buttons Back presses. AbstractViewLayer::onBackKey looks up its
 * typeName() here and tries the row's buttons in order, while BoundView::onBackKey only asks
 * whether a row exists.
 */
#include "View/UI/BackTable.h"

namespace BackTable {
namespace {

// Matching is by text, so a renamed class or button node needs its row changed too. Button slots
// left out are null, which readers must skip. An empty list still counts as a row and keeps
// onBackKey from falling back to backButton_.
constexpr Row kRows[] = {
    // Screens.
    {"SplashScene", {}, "nothing: the title follows by itself"},
    {"TopScene", {}, "nothing: the title is where a game starts, and Back never quits"},
    {"HelpScene", {"closeButton"}, "back to the title"},
    {"FallLayer", {"howtoButton", "pauseButton"}, "closes the how-to panel, else pauses"},
    {"Result0Scene", {}, "nothing: the results run by themselves"},
    {"Result1Scene", {}, "nothing: the results run by themselves"},
    {"Result2Scene", {"titleButton"}, "back to the title"},
    {"CollectionScene", {"titleButton"}, "back to the title"},
    {"UraCollectionScene", {"titleButton"}, "back to the title"},
    // Popups and overlays.
    {"PauseAlert", {"closeButton"}, "resumes the play"},
    {"AppliAlert", {"closeButton"}, "closes the offer"},
    {"AppliLayer", {"closeButton"}, "slides the page away"},
    {"CustomAlert", {"okButton"}, "closes the message"},
    {"UraCollectionGetAlert", {"okButton"}, "closes the message"},
    {"CollectionAlertView", {"closeButton"}, "closes the card"},
    {"UraCollectionAlert", {"closeButton"}, "closes the card"},
    {"CollectionIntroAlertView", {"okButton"}, "closes the intro"},
    {"UraCollectionIntroAlert", {"okButton"}, "closes the intro"},
};

} // namespace

std::span<const Row> rows() {
    return kRows;
}

const Row* find(std::string_view screen) {
    // Compares the characters, not the pointers, and returns the first match, so a second row for
    // the same class would never be reached.
    for (const Row& row : kRows)
        if (screen == row.screen) return &row;
    return nullptr;
}

} // namespace BackTable
