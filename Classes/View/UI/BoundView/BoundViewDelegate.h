#pragma once

namespace engine {
class Ref;
}
class BoundView;

/// Hears a popup's events; the screen that opens a popup implements it and
/// removes the popup in didCloseBoundView.
class BoundViewDelegate {
public:
    virtual ~BoundViewDelegate() = default;
    /// Part of the interface; popups never call it.
    virtual void didShowBoundView(BoundView*) {}
    /// The popup has finished closing; `index` is the tag of the button that
    /// closed it, -1 if none.
    virtual void didCloseBoundView(BoundView*, int) {}
    /// A button of the popup was pressed; `sender` is the button.
    virtual void didClickBoundView(BoundView*, engine::Ref*) {}
};

/// Hears an overlay that only says it has closed.
class OverLayerDelegate {
public:
    virtual ~OverLayerDelegate() = default;
    virtual void closeOverLayer() {}
};
