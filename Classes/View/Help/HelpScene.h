#pragma once

#include "View/UI/AbstractViewLayer.h"
#include "View/UI/Screen.h"
#include "engine/node/Scene.h"
#include "engine/ui/ScrollViewListener.h"

class ButtonEx;
namespace engine {
class ScrollView;
}

/// The help screen: three full-screen pictures paged sideways by swiping,
/// with two arrows, the wheel or the paging keys, and a close button back
/// to a new title screen. The arrows show only where they lead somewhere
/// and never while scrolling.
class HelpScene : public AbstractViewLayer, public engine::ScrollViewListener {
public:
    friend struct Screen<HelpScene>;
    ~HelpScene() override;
    const char* typeName() const override { return "HelpScene"; }

    /// The screen base, then the contents.
    bool init() override;

    /// Scrolled: both arrows hide.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    /// Came to rest: the arrows of the page shown.
    void scrollViewDidStop(engine::ScrollView* view) override;

protected:
    HelpScene() = default;
    /// The next page (steps above 0) or the previous one, as the arrows
    /// turn them; false on the last or first page.
    bool turnPage(const engine::PageRequest& request) override;

private:
    void createInterface();
    void onClickPrev(engine::Ref* sender);
    void onClickNext(engine::Ref* sender);
    void onClickClose(engine::Ref* sender);
    /// A button alone in a menu at the origin, placed by `frame`.
    ButtonEx* addButton(const char* picture, engine::Rect frame,
                        void (HelpScene::*handler)(engine::Ref*));
    void hideArrows();

    engine::ScrollView* pageScrollView = nullptr;
    ButtonEx* prevButton = nullptr;
    ButtonEx* nextButton = nullptr;
    ButtonEx* closeButton = nullptr;
};
