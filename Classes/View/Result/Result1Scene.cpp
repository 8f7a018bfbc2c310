/*
 * Shows the play's counts on plates that slide in one at a time while the chestnut drops past
 * them. The first entry parks plates and chestnut outside the visible area; the end of the
 * transition then starts two independent chains. In one, priceMove is its own callback, plate
 * after plate; in the other, the chestnut's fall leads through didFallKuri to delay. The second
 * chain alone opens the next screen, so it has to outlast the slides.
 */
#include "View/Result/Result1Scene.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/node/Label.h"

namespace {
// In row order, matching PricePlates::picture and the plates array.
constexpr const char* kPlateNames[PricePlates::kRows] = {"rarePlate", "silverPlate", "normalPlate",
                                                         "missPlate", "dummyPlate"};
constexpr float kFallSeconds = 0.7f;
constexpr float kFallBy = 650;
// From the chestnut's exit to the summary screen.
constexpr float kLingerSeconds = 2.0f;
constexpr int kKuriZ = 10;
} // namespace

bool Result1Scene::init() {
    if (!AbstractResultLayer::init()) return false;
    hidesBanner = true;
    bgNumber = 1;
    return true;
}

void Result1Scene::onEnter() {
    bool first = kuriSprite == nullptr;
    AbstractResultLayer::onEnter();
    if (!first) return;
    const ResultData& total = session().monthResultData.total;
    for (int r = 0; r < PricePlates::kRows; ++r) {
        // The picture and the count are children of this clear layer, so one MoveTo carries both.
        auto plate = engine::LayerColor::create({0, 0, 0, 0}, {278, 70});
        engine::LayerColor* p = plate.get();
        p->setName(kPlateNames[r]);
        contentLayer->addChild(plate);
        // At x −320 and 278 wide, the plate ends 42 short of the left edge.
        setPositionFrame(p, PricePlates::plateFrame(r));
        plates[static_cast<size_t>(r)] = p;

        auto picture = makeSprite(imageString(PricePlates::picture(r)));
        p->addChild(picture);
        setPositionFrameWithParent(picture.get(), {0, 0, 278, 70});
        auto label = engine::Label::createWithTTF(PricePlates::text(total, r), "Marker Felt.ttf",
                                                  16, {55, 40}, engine::TextHAlign::Center,
                                                  engine::TextVAlign::Center);
        label->setColor({0, 0, 0});
        p->addChild(label);
        setPositionFrameWithParent(label.get(), PricePlates::labelFrame(r));
    }
    // The plates were added after the chestnut and would otherwise be drawn over it as it falls.
    kuriSprite->setLocalZOrder(kKuriZ);
    float height = getPositionFrame(kuriSprite).size.height;
    // Its height of 107 puts it at y −107, just above the top edge; the fall of 650 then ends at
    // 543, past the bottom of the background.
    kuriSprite->setPosition(framePositionAtY(kuriSprite, -height));
}

void Result1Scene::onEnterTransitionDidFinish() {
    AbstractResultLayer::onEnterTransitionDidFinish();
    afterAction(kuriSprite,
                engine::MoveTo::create(kFallSeconds, framePositionBy(kuriSprite, 0, kFallBy)),
                &Result1Scene::didFallKuri);
    nextPlate = 0;
    priceMove();
}

void Result1Scene::priceMove() {
    // Each call after the first marks the arrival of the plate before.
    if (nextPlate != 0) app->playSoundEffect(GameSound::Don);
    // The sixth call stops the chain here, after playing the sound for the fifth plate.
    if (nextPlate >= PricePlates::kRows) return;
    engine::LayerColor* plate = plates[static_cast<size_t>(nextPlate)];
    afterAction(plate,
                engine::MoveTo::create(PricePlates::kSlideSeconds,
                                       framePositionAtX(plate, PricePlates::kRestX)),
                &Result1Scene::priceMove);
    // Moved on now so that the callback, 0.4 s later, sounds for this plate and starts the next
    // row.
    ++nextPlate;
}

void Result1Scene::didFallKuri() {
    // The fall of 0.7 s plus this wait makes 2.7 s, which leaves 0.7 s to read the counts after
    // the last plate lands at 2.0 s.
    after(kLingerSeconds, &Result1Scene::delay);
}

void Result1Scene::delay() {
    app->showResultSecne(2);
}
