#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/AbstractViewLayer.h"
#include "engine/node/Sprite.h"

/// The base of the three result screens: the background picture of the
/// screen's number and the earned chestnut (the session's collectionId, from
/// the collection of the play's basket), laid out when the screen enters
/// the stage, plus the moves by frame every result screen makes.
class AbstractResultLayer : public AbstractViewLayer {
public:
    const char* typeName() const override { return "AbstractResultLayer"; }

    /// The screen base's build.
    bool init() override;
    /// The base, then the background and the chestnut (once).
    void onEnter() override;

protected:
    AbstractResultLayer() = default;

    /// The collection the play fed: hidden after a large-basket play.
    CollectionKind collectionKind() const;
    /// Where `node` stands when its current frame moves by `dy` down (a
    /// negative `dy` moves it up), `dx` right.
    engine::Vec2 framePositionBy(engine::Node* node, float dx, float dy);
    /// `node`'s current frame with y replaced by `y`.
    engine::Vec2 framePositionAtY(engine::Node* node, float y);
    /// The same with x replaced by `x`.
    engine::Vec2 framePositionAtX(engine::Node* node, float x);
    /// Adds `picture` (before imageString) to contentLayer at `frame`.
    engine::Sprite* addPicture(const std::string& picture, engine::Rect frame);

    /// The earned chestnut (owned by contentLayer).
    engine::Sprite* kuriSprite = nullptr;
    /// Selects "res/result/bg%d.jpg".
    int bgNumber = 0;

private:
    bool laidOut_ = false;
};
