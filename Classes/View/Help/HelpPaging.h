#pragma once

#include <optional>

/// The help screen's paging rules, free of nodes: which page a content
/// offset shows, where the arrows lead and which arrows show at rest. The
/// offset x runs from 0 (page 0) down to -2 x width (the last page).
namespace HelpPaging {

inline constexpr int kPageCount = 3;

/// The page shown at rest: |x| / width rounded up (a hair past a page
/// boundary still counts as that page).
int pageAtRest(float offsetX, float width);

/// The offset x the previous arrow scrolls to: one page before |x| / width
/// rounded down; nothing on the first page.
std::optional<float> prevOffset(float offsetX, float width);

/// The offset x the next arrow scrolls to: one page after |x| / width
/// rounded up; nothing on (or past) the last page.
std::optional<float> nextOffset(float offsetX, float width);

/// Which arrows show once a scroll has come to rest.
struct Arrows {
    bool prev = false;
    bool next = false;
    bool operator==(const Arrows&) const = default;
};
Arrows arrowsAtRest(float offsetX, float width);

} // namespace HelpPaging
