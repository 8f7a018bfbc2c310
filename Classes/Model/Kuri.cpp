/*
 * Carries one chestnut through its life: born at stage 0, popped in, ripened tick by tick to stage
 * 3, then released by fall or move and recycled by restart. Chances come from the DrawSource
 * passed in, so the same sequence of draws gives the same chestnut. The Box2D body is separate
 * from the growth: createBody places it asleep, and releasing the chestnut wakes it.
 */
#include "Model/Kuri.h"

namespace {
// Gives 0 to n - 1; n must not be 0.
uint32_t draw(DrawSource source, uint32_t n) {
    return source() % n;
}
} // namespace

void Kuri::changeRipenTiming(DrawSource source) {
    ripenTiming = (stage == 0 || stage == 1) ? 20 : 128 + static_cast<int>(draw(source, 20));
}

void Kuri::born(DrawSource source) {
    // A size of 0 to 9 and then a coin flip for the sign put each offset between -9 and 9.
    offsetX = static_cast<int>(draw(source, 10));
    if (draw(source, 2) == 0) offsetX = -offsetX;
    offsetY = static_cast<int>(draw(source, 10));
    if (draw(source, 2) == 0) offsetY = -offsetY;

    // Timed by the stage it had before, as a regrown chestnut always was.
    changeRipenTiming(source);
    ripenTicks = 0;
    stage = 0;
    isReleased = false;

    // One birth in ten is a dummy. Rare is drawn before silver, and silver only when rare missed,
    // so a chestnut is never both; adding or reordering draws here changes what a given sequence
    // produces.
    isDummy = draw(source, 10) == 0;
    isRare = isSilver = false;
    if (!isDummy) {
        if (rareAllowed) isRare = draw(source, 200) == 0;
        if (!isRare) isSilver = draw(source, 60) == 0;
    } else {
        dummyPicture = static_cast<int>(draw(source, 6));
    }
    popInFrames = PlayRules::kPopInFrames;
}

bool Kuri::endPopIn() {
    popInFrames = 0;
    // A dummy stays at stage 0, which keeps it out of ripening.
    if (isDummy) return false;
    stage = 1;
    ripenTiming = 20;
    return true;
}

bool Kuri::ripen(DrawSource source) {
    if (isDummy || isReleased || stage == 0) return false;
    ++ripenTicks;
    // The test is strictly greater, so a timing of 20 changes the stage on the 21st tick. Stage 3
    // is the last.
    if (ripenTicks > ripenTiming && stage != 3) {
        ++stage;
        // Must follow the stage change, since the new stage decides the length: going from 1 to 2
        // draws 128 to 147.
        changeRipenTiming(source);
        ripenTicks = 0;
        return true;
    }
    return false;
}

void Kuri::createBody(b2World& world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = PlayRules::bodyStart(hangPoint());
    // Asleep, the body hangs in place; awake, it would start to drop with the next world step.
    def.awake = false;
    def.allowSleep = true;
    body = world.CreateBody(&def);
    PlayRules::addBodyFixture(body);
}

bool Kuri::fall() {
    if (isReleased) return false;
    isReleased = true;
    if (body) body->SetAwake(true);
    return true;
}

bool Kuri::move(double angle) {
    // Only the kind is asked, not isReleased, so a chestnut that is already falling can still be
    // flung.
    if (!PlayRules::canFling(kind())) return false;
    isReleased = true;
    isFlung = true;
    if (body) {
        body->SetAwake(true);
        body->SetLinearVelocity(PlayRules::flingVelocity(angle));
    }
    return true;
}

void Kuri::restart(b2World& world, bool allowRare, DrawSource source) {
    rareAllowed = allowRare;
    // The body is destroyed and the pointer cleared before the rebirth, so nothing follows a body
    // the world has freed.
    if (body) world.DestroyBody(body);
    body = nullptr;
    born(source);
}
