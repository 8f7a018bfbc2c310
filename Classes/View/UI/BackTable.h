#pragma once

#include <span>
#include <string_view>

/// What Back (Escape, a phone's back key, the browser's back gesture) does
/// on each screen and popup: it presses, as a tap would, the first of the
/// named buttons that a tap could reach (the screen's close, OK or title
/// button). A screen whose row names none, like the title screen, does
/// nothing, and Back never quits.
namespace BackTable {

struct Row {
    /// The screen's or popup's class name.
    const char* screen;
    /// Node names of the buttons Back presses, first usable one wins.
    const char* buttons[2];
    /// What that does, as a player sees it.
    const char* does;
};

/// Every row, screens first, then popups and overlays.
std::span<const Row> rows();
/// The row of `screen`, or nullptr when the table has none.
const Row* find(std::string_view screen);

} // namespace BackTable
