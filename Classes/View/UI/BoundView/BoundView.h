#pragma once

#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"

/// The base of every popup: a dimmed full-screen overlay with a panel
/// (boundLayer) that bounces in, blocks every touch to the screen below
/// while visible, reports its buttons to the delegate and shrinks away.
class BoundView : public AbstractViewLayer {
public:
    const char* typeName() const override { return "BoundView"; }

    /// Screen-base build, the panel and the touch blocking.
    bool init() override;
    /// The same, recording the screen that hosts the popup; a null container
    /// is refused (logged) and the popup is not built.
    bool initBoundView(engine::Node* container);
    /// Creates dimLayer and boundLayer; closeIndex = -1.
    void initInterface();
    void setDelegate(BoundViewDelegate* d) { delegate = d; }

    /// Bounces the panel in (0.5 s).
    void show();
    /// Shrinks the panel away (0.2 s), then reports or removes itself.
    void close();
    /// The handler popups give their buttons: records the tag, tells the delegate.
    void onClick(engine::Ref* sender);
    /// Records the tag, then closes.
    void onClickClose(engine::Ref* sender);
    void closeStopped();
    /// Back presses the popup's close or OK button (the back table's, else
    /// setBackButton's, else its only button). An open popup always takes
    /// the request, so it never reaches the screen below.
    bool onBackKey() override;

    virtual void bounce1AnimationStopped();
    virtual void bounce2AnimationStopped();
    virtual void bounceShowStopped() {}

    engine::Rect boundFrame;
    engine::LayerColor* boundLayer = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    BoundViewDelegate* delegate = nullptr;
    engine::Node* container = nullptr;
    int closeIndex = -1;

protected:
    BoundView() = default;

private:
    bool buildPopup();
};
