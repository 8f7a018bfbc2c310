#include "engine/ui/ModalDialog.h"

#include "EngineFixture.h"
#include "engine/node/Menu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

/// A dialog over a scene whose own listener shows whether a touch got past
/// the dialog; every answer is kept.
class ModalDialogTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto below = Node::create();
        auto l = TouchListenerOneByOne::create();
        l->onBegan = [this](const Touch&) { return belowHeard = true; };
        below->addTouchListener(l);
        scene_->addChild(below, 5);
    }

    ModalDialog* show(std::vector<std::string> buttons) {
        auto dialog = ModalDialog::create({"Title", "A message", std::move(buttons)}, {320, 480},
                                          [this](int answer) { answers.push_back(answer); });
        scene_->addChild(dialog, ModalDialog::kZOrder);
        frames(1);
        return dialog.get();
    }

    /// The dialog's buttons, left to right or top to bottom as laid out.
    static std::vector<MenuItem*> buttons(Node* dialog) {
        std::vector<MenuItem*> out;
        std::vector<Node*> todo{dialog};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            if (auto* item = dynamic_cast<MenuItem*>(n)) out.push_back(item);
            for (Node* c : n->children())
                todo.push_back(c);
        }
        std::sort(out.begin(), out.end(), [](MenuItem* a, MenuItem* b) {
            Vec2 pa = a->convertToWorldSpace({0, 0}), pb = b->convertToWorldSpace({0, 0});
            return pa.x != pb.x ? pa.x < pb.x : pa.y > pb.y;
        });
        return out;
    }
    static Vec2 centre(MenuItem* item) {
        Size s = item->contentSize();
        return item->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    std::vector<int> answers;
    bool belowHeard = false;
};

// A tap on a button answers its index once and takes the dialog away; no
// touch reaches the screen below while it shows, wherever it lands.
TEST_F(ModalDialogTest, ATapAnswersItsButtonOnceAndNothingBelowHearsIt) {
    struct Case {
        std::vector<std::string> labels;
        int tapped;
    };
    for (const Case& c : std::vector<Case>{
             {{"Yes"}, 0}, {{"Yes", "No"}, 1}, {{"A", "B", "C"}, 2}, {{"A", "B", "C"}, 0}}) {
        answers.clear();
        belowHeard = false;
        ModalDialog* dialog = show(c.labels);
        std::vector<MenuItem*> items = buttons(dialog);
        ASSERT_EQ(items.size(), c.labels.size());
        down({5, 5}); // outside the panel
        up({5, 5});
        EXPECT_FALSE(belowHeard);
        EXPECT_TRUE(answers.empty());
        Vec2 at = centre(items[static_cast<size_t>(c.tapped)]);
        down(at);
        up(at);
        EXPECT_EQ(answers, std::vector<int>{c.tapped}) << c.labels.size() << " buttons";
        EXPECT_FALSE(belowHeard);
        EXPECT_TRUE(scene_->children().size() == 1) << "the dialog is gone";
        down(at);
        up(at);
        EXPECT_EQ(answers.size(), 1u) << "answered once";
        EXPECT_TRUE(belowHeard) << "the screen hears touches again";
    }
}

// Back is the last button; a dialog that leaves the stage unanswered (its
// screen replaced) answers -1; pressing after an answer does nothing.
TEST_F(ModalDialogTest, BackIsTheLastButtonAndAScreenLeftUnansweredIsMinusOne) {
    RefPtr<ModalDialog> kept(show({"A", "B", "C"}));
    kept->back();
    EXPECT_EQ(answers, std::vector<int>{2});
    kept->press(0);
    EXPECT_EQ(answers, std::vector<int>{2});

    answers.clear();
    show({"A", "B"});
    RefPtr<Scene> next = Scene::create();
    Director::instance().replaceScene(next);
    frames(2);
    scene_ = next.get();
    EXPECT_EQ(answers, std::vector<int>{-1});

    answers.clear();
    RefPtr<ModalDialog> none(show({}));
    none->back(); // no button to be the last one
    EXPECT_EQ(answers, std::vector<int>{-1});
}

// Keys go to the dialog shown last while it is on stage: Enter is its first
// button, Escape its last; once it is gone they go to the one under it, then
// to no dialog.
TEST_F(ModalDialogTest, KeysGoToTheTopDialogOnStage) {
    EXPECT_EQ(ModalDialog::top(), nullptr);
    ModalDialog* under = show({"A", "B", "C"});
    ModalDialog* over = show({"Yes", "No"});
    ASSERT_EQ(ModalDialog::top(), over);
    ModalDialog::top()->back();
    EXPECT_EQ(answers, std::vector<int>{1});
    ASSERT_EQ(ModalDialog::top(), under);
    ModalDialog::top()->accept();
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_EQ(ModalDialog::top(), nullptr);

    // One taken off the stage unanswered stops hearing keys too.
    show({"A"})->removeFromParent();
    EXPECT_EQ(ModalDialog::top(), nullptr);
    EXPECT_EQ(answers, (std::vector<int>{1, 0, -1}));
}

} // namespace
