// The play screen's build, physics world, spots, sounds and tear-down.
#include "View/Play/FallLayer.h"

#include "App/GameApp.h"
#include "Utils/JDate.h"
#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/touch/Touch.h"

#include <cstdio>

using engine::Color3B;
using engine::Label;
using engine::TextHAlign;
using engine::TextVAlign;

namespace {

constexpr const char* kFont = "Marker Felt.ttf";
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kBalloonText{60, 60, 60};

// Play-screen effects preloaded at the start of a play and unloaded at its end.
constexpr int kPreloadedEffects = 19;
// Every effect the screen plays, 0 to 19.
constexpr int kEffectCount = 20;

// The spots of the tree, in the order a new play offers them.
constexpr int kSpots[8][2] = {{194, 320}, {44, 342},  {114, 338}, {254, 293},
                              {10, 273},  {113, 264}, {210, 214}, {12, 214}};

// Basket walls: half-width, half-height and centre height (metres), and the
// two centres and angles of each basket.
constexpr float kWallHalfWidth = 0.01f;
constexpr float kWallHalfHeight = 0.9f;
constexpr float kWallCentreY = 0.95f;
constexpr float kNormalWallLean = 0.041380282f;
struct Wall {
    float x, angle;
};
constexpr Wall kNormalWalls[2] = {{1.63f, kNormalWallLean}, {4.05f, -kNormalWallLean}};
constexpr Wall kLargeWalls[2] = {{1.2f, 0}, {4.49f, 0}};

// File names of the effects, made once so a play never formats them again.
const std::string& effectFile(int id) {
    static const std::array<std::string, kEffectCount> files = [] {
        std::array<std::string, kEffectCount> out;
        char name[32];
        for (int i = 0; i < kEffectCount; ++i) {
            std::snprintf(name, sizeof name, "sound_play/%d.mp3", i);
            out[static_cast<size_t>(i)] = name;
        }
        return out;
    }();
    return files[static_cast<size_t>(id)];
}

engine::RefPtr<Label> makeLabel(const char* text, float size, engine::Size box, TextHAlign h,
                                Color3B color) {
    auto label = Label::createWithTTF(text, kFont, size, box, h, TextVAlign::Top);
    label->setColor(color);
    return label;
}

} // namespace

engine::RefPtr<FallLayer> FallLayer::create() {
    auto layer = engine::RefPtr<FallLayer>::adopt(new FallLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

engine::RefPtr<engine::Scene> FallLayer::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

FallLayer::~FallLayer() {
    // The chestnuts' bodies go with the world; drop the chestnuts first so
    // none of them is left pointing into it.
    arrKuris.clear();
    world.reset();
}

const char* FallLayer::seasonPicture(int m) {
    if (m >= 3 && m <= 5) return "res/play/bg/0.jpg";
    if (m >= 6 && m <= 8) return "res/play/bg/1.jpg";
    if (m >= 9 && m <= 11) return "res/play/bg/2.jpg";
    return "res/play/bg/3.jpg";
}

bool FallLayer::init() {
    if (!AbstractViewLayer::init()) return false;

    std::tm now = JDate::getCurrentDate();
    month = now.tm_mon + 1;
    quota = 2000;
    isQuotaReached = isEnded = isPaused = false;
    dayFrameCount = kuriFrameCount = combo = 0;
    selectedIndex = -1;
    isPlaying = canSpawnRare = true;

    auto listener = engine::TouchListenerAllAtOnce::create();
    listener->onBegan = [this](const std::vector<const engine::Touch*>& t) { onTouchesBegan(t); };
    listener->onMoved = [this](const std::vector<const engine::Touch*>& t) { onTouchesMoved(t); };
    listener->onEnded = [this](const std::vector<const engine::Touch*>& t) { onTouchesEnded(t); };
    addTouchListener(listener);

    engine::log("s: %f, %f", contentSize().width, contentSize().height);

    gameDate = std::tm{};
    gameDate.tm_year = now.tm_year;
    gameDate.tm_mon = month - 1;
    gameDate.tm_mday = 1;

    auto bg = makeSprite(imageString(seasonPicture(month)));
    bg->setPosition(160, 240);
    background = bg.get();
    addChild(bg, 0);

    auto normal = makeSprite(imageString("res/play/tree_normal.png"));
    normal->setPosition(165, 205);
    treeNormal = normal.get();
    addChild(normal, 0);

    auto angry = makeSprite(imageString("res/play/tree_angry.png"));
    angry->setPosition(165, 205);
    angry->setVisible(false);
    treeAngry = angry.get();
    addChild(angry, 0);

    auto balloon = makeSprite(imageString("res/play/f_start.png"));
    balloon->setPosition(160, 330);
    balloon->setScale(0);
    fukidashiSprite = balloon.get();
    addChild(balloon, 99);
    auto amount =
        makeLabel(FormatWithCommas(quota).c_str(), 48, {320, 60}, TextHAlign::Center, kBalloonText);
    engine::Size b = balloon->contentSize();
    amount->setPosition(b.width / 2, b.height / 2 - 80);
    fukidashiLabel = amount.get();
    balloon->addChild(amount);

    initPhysics();

    if (!app->getInitPlay()) {
        auto howto = makeSprite(imageString("res/play/bg_howto.png"));
        howto->setPosition(160, 240);
        howtoSprite = howto.get();
        addChild(howto, 0);
        auto ok =
            ButtonEx::create(imageString("res/play/btn_ok.png"),
                             [this](engine::Ref* s) { onClickHowtoOk(s); }, ButtonSeClick, {});
        ok->setPosition(160, 295);
        if (engine::Node* disabled = ok->disabledImage()) disabled->setColor(kWhite);
        howtoButton = ok.get();
        auto menu = engine::Menu::createWithItem(ok);
        menu->setAnchorPoint({0, 0});
        menu->setPosition(0, 0);
        addChild(menu, 0);
        app->saveInitPlay();
    } else {
        _init();
    }
    return true;
}

void FallLayer::onClickHowtoOk(engine::Ref*) {
    app->playSoundEffect(0);
    if (howtoSprite) howtoSprite->removeFromParent();
    howtoSprite = nullptr;
    if (howtoButton && howtoButton->parent()) howtoButton->parent()->removeFromParent();
    howtoButton = nullptr;
    _init();
}

void FallLayer::_init() {
    auto date = makeSprite(
        imageString(app->isLargeBasket ? "res/play/bg_date_large.png" : "res/play/bg_date.png"));
    date->setAnchorPoint({0.5f, 1.0f});
    date->setPosition(160, 470);
    addChild(date, 99);

    char text[16];
    std::snprintf(text, sizeof text, "%d", month);
    auto monthText = makeLabel(text, 27, {38, 50}, TextHAlign::Center, kWhite);
    monthText->setPosition(30, 427);
    monthLabel = monthText.get();
    addChild(monthText, 99);

    auto dayText = makeLabel("1", 27, {38, 50}, TextHAlign::Center, kWhite);
    dayText->setPosition(79, 427);
    dayLabel = dayText.get();
    addChild(dayText, 99);

    auto price = makeLabel("0", 21, {114, 50}, TextHAlign::Center, kWhite);
    price->setAnchorPoint({0.5f, 0.75f});
    price->setPosition(228, 449);
    priceLabel = price.get();
    addChild(price, 99);

    auto quotaText = makeLabel("0", 19, {158, 50}, TextHAlign::Right, kWhite);
    quotaText->setPosition(204, 414);
    quotaLabel = quotaText.get();
    addChild(quotaText, 99);

    auto group = engine::Node::create();
    group->setPosition(285, 383);
    comboNode = group.get();
    addChild(group, 100);
    for (int i = 0; i < 7; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "res/play/bg_combo_%d.png", i < 6 ? i : 5);
        auto badge = makeSprite(imageString(name));
        badge->setPosition(0, 0);
        comboBackgrounds[static_cast<size_t>(i)] = badge.get();
        group->addChild(badge);
    }
    auto comboText = makeLabel("0", 22, {62, 50}, TextHAlign::Center, kBlack);
    comboText->setPosition(-1, -9);
    comboLabel = comboText.get();
    group->addChild(comboText, 99);
    comboNode->setVisible(false);

    auto oyaji = makeSprite(imageString(getOyajiUrl(0)));
    oyaji->setPosition(162, -200);
    oyajiSprite = oyaji.get();
    addChild(oyaji, 99);

    auto kuriEnd = makeSprite(imageString("res/play/kuri_end.png"));
    kuriEnd->setPosition(168, -200);
    kuriEnd->setScale(0.7f);
    kuriEndSprite = kuriEnd.get();
    addChild(kuriEnd, 99);

    auto basket = makeSprite(
        imageString(app->isLargeBasket ? "res/play/basket_large.png" : "res/play/basket.png"));
    basket->setPosition(163, 47);
    addChild(basket, 99);

    serifSprites.clear();
    static constexpr engine::Vec2 kSerifAt[3] = {{67, 175}, {252, 175}, {252, 175}};
    for (int i = 0; i < 3; ++i) {
        serifActive[static_cast<size_t>(i)] = false;
        serifTimers[static_cast<size_t>(i)] = 0;
        char name[32];
        std::snprintf(name, sizeof name, "res/play/serif/%d.png", i);
        auto line = makeSprite(imageString(name));
        line->setPosition(kSerifAt[i]);
        line->setVisible(false);
        addChild(line, 0);
        serifSprites.push_back(line.get());
    }

    arrKuriPoses = initArrKuriPoses();
    load();
    after(1.0f, &FallLayer::play);
}

void FallLayer::initPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0, -23));
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(true);

    b2BodyDef def;
    def.position.Set(0, 0);
    b2Body* walls = world->CreateBody(&def);
    const Wall* pair = app->isLargeBasket ? kLargeWalls : kNormalWalls;
    for (int i = 0; i < 2; ++i) {
        b2PolygonShape box;
        box.SetAsBox(kWallHalfWidth, kWallHalfHeight, b2Vec2(pair[i].x, kWallCentreY),
                     pair[i].angle);
        walls->CreateFixture(&box, 0);
    }
}

std::vector<std::map<std::string, int>> FallLayer::initArrKuriPoses() {
    std::vector<std::map<std::string, int>> spots;
    for (const auto& s : kSpots)
        spots.push_back({{"x", s[0]}, {"y", s[1]}});
    return spots;
}

std::string FallLayer::getOyajiUrl(int n) {
    char name[48];
    std::snprintf(
        name, sizeof name,
        app->isLargeBasket ? "res/play/oyaji_ver_2/oyaji_%d.png" : "res/play/oyaji_%d.png", n);
    return name;
}

bool FallLayer::load() {
    for (int id = 0; id < kPreloadedEffects; ++id)
        engine::AudioEngine::instance().preloadEffect(effectFile(id));
    return true;
}

void FallLayer::play() {
    showOyaji(&FallLayer::endShowOyaji0, 0.8f);
}

void FallLayer::playSoundEffect(int id) {
    if (id < 0 || id >= kEffectCount || !app->getSeEnable()) return;
    engine::AudioEngine::instance().playEffect(effectFile(id), false, 1.0f, 0.0f, 1.0f);
}

void FallLayer::update(float dt) {
    if (world) world->Step(dt, 8, 1);
}

void FallLayer::dispos() {
    engine::log("FallLayer::dispos");
    stopTimer();

    for (auto& kuri : arrKuris)
        kuri->dispos(world.get());
    arrKuris.clear();
    world.reset();

    for (engine::Sprite* line : serifSprites)
        line->removeFromParent();
    serifSprites.clear();
    for (engine::Node* node : std::initializer_list<engine::Node*>{monthLabel, dayLabel, background,
                                                                   treeAngry, treeNormal})
        if (node) node->removeFromParent();
    removeAllChildren();
    background = treeNormal = treeAngry = fukidashiSprite = oyajiSprite = kuriEndSprite = nullptr;
    howtoSprite = nullptr;
    howtoButton = nullptr;
    fukidashiLabel = monthLabel = dayLabel = priceLabel = quotaLabel = comboLabel = nullptr;
    comboNode = nullptr;
    comboBackgrounds.fill(nullptr);
    contentLayer = nullptr;

    releaseAd();
    for (int id = 0; id < kPreloadedEffects; ++id)
        engine::AudioEngine::instance().unloadEffect(effectFile(id));
}
