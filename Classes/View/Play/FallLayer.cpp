// The play screen's build, its play model, sounds and tear-down.
#include "View/Play/FallLayer.h"

#include "App/GameApp.h"
#include "Utils/JDate.h"
#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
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

constexpr int kEffectCount = kPlaySoundCount;

// File names of the effects, made once so a play never formats them again.
const std::string& effectFile(int id) {
    // Built on the first call and kept from then on; id 7 gives "sound_play/7.mp3". The index is
    // not checked here, so callers must pass an id from 0 to kEffectCount - 1.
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

FallLayer::~FallLayer() {
    // The chestnuts' bodies go with the model's world; drop their views first
    // so none of them is left pointing into it.
    arrKuris_.clear();
    model_.reset();
}

// Months 12, 1 and 2 wrap round the year's end, so they are left to the last return, which also
// takes any number outside 1 to 12.
const char* FallLayer::seasonPicture(int m) {
    if (m >= 3 && m <= 5) return "res/play/bg/0.jpg";
    if (m >= 6 && m <= 8) return "res/play/bg/1.jpg";
    if (m >= 9 && m <= 11) return "res/play/bg/2.jpg";
    return "res/play/bg/3.jpg";
}

bool FallLayer::init() {
    if (!AbstractViewLayer::init()) return false;

    std::tm now = JDate::getCurrentDate();
    // std::tm counts months from 0, so October arrives as 9 and becomes 10, for which
    // seasonPicture gives picture 2.
    const int month = now.tm_mon + 1;
    isPaused_ = false;
    // The model has to exist before the balloon is built below, because the balloon's label reads
    // its quota.
    model_ = std::make_unique<PlayModel>(now.tm_year, month, session().isLargeBasket,
                                         &engine::Random::next);
    model_->setListener(this);

    auto listener = engine::TouchListenerAllAtOnce::create();
    listener->onBegan = [this](const std::vector<const engine::Touch*>& t) { onTouchesBegan(t); };
    listener->onMoved = [this](const std::vector<const engine::Touch*>& t) { onTouchesMoved(t); };
    listener->onEnded = [this](const std::vector<const engine::Touch*>& t) { onTouchesEnded(t); };
    addTouchListener(listener);

    engine::log("s: %f, %f", contentSize().width, contentSize().height);

    auto bg = makeSprite(imageString(seasonPicture(month)));
    bg->setPosition(160, 240);
    bg->setName("background");
    background_ = bg.get();
    addChild(bg, 0);

    auto normal = makeSprite(imageString("res/play/tree_normal.png"));
    normal->setPosition(165, 205);
    normal->setName("treeNormal");
    treeNormal_ = normal.get();
    addChild(normal, 0);

    auto angry = makeSprite(imageString("res/play/tree_angry.png"));
    // The angry tree sits exactly over the normal one, so the face can change by visibility alone.
    angry->setPosition(165, 205);
    angry->setName("treeAngry");
    angry->setVisible(false);
    treeAngry_ = angry.get();
    addChild(angry, 0);

    auto balloon = makeSprite(imageString("res/play/f_start.png"));
    balloon->setPosition(160, 330);
    balloon->setName("fukidashiSprite");
    // At scale 0 the balloon is in the scene but cannot be seen until something scales it up.
    balloon->setScale(0);
    fukidashiSprite_ = balloon.get();
    addChild(balloon, 99);
    auto amount = makeLabel(FormatWithCommas(model_->quota()).c_str(), 48, {320, 60},
                            TextHAlign::Center, kBalloonText);
    engine::Size b = balloon->contentSize();
    // As a child of the balloon the label is placed in the balloon's own coordinates, 80 below its
    // centre, and it scales along with it.
    amount->setPosition(b.width / 2, b.height / 2 - 80);
    amount->setName("fukidashiLabel");
    fukidashiLabel_ = amount.get();
    balloon->addChild(amount);

    // On the first play the second build stage waits for the OK button; later plays run it at
    // once.
    if (!app->getInitPlay()) {
        auto howto = makeSprite(imageString("res/play/bg_howto.png"));
        howto->setPosition(160, 240);
        howto->setName("howtoSprite");
        howtoSprite_ = howto.get();
        addChild(howto, 0);
        auto ok =
            ButtonEx::create(imageString("res/play/btn_ok.png"),
                             [this](engine::Ref* s) { onClickHowtoOk(s); }, ButtonSeClick, {});
        ok->setPosition(160, 295);
        ok->setName("howtoButton");
        if (engine::Node* disabled = ok->disabledImage()) disabled->setColor(kWhite);
        howtoButton_ = ok.get();
        auto menu = engine::Menu::createWithItem(ok);
        menu->setAnchorPoint({0, 0});
        menu->setPosition(0, 0);
        addChild(menu, 0);
        // Stored as the overlay is shown, not when OK is tapped, so leaving before the tap still
        // counts as having seen it.
        app->saveInitPlay();
    } else {
        _init();
    }
    return true;
}

void FallLayer::onClickHowtoOk(engine::Ref*) {
    app->playSoundEffect(GameSound::Click);
    if (howtoSprite_) howtoSprite_->removeFromParent();
    howtoSprite_ = nullptr;
    // The button is alone in its menu, so removing the parent takes both away. The pointers are
    // nulled because the scene graph, not this class, holds the nodes.
    if (howtoButton_ && howtoButton_->parent()) howtoButton_->parent()->removeFromParent();
    howtoButton_ = nullptr;
    _init();
}

// Needs the model, as the month label reads it. Reached either straight from init or through the
// how-to's OK button, and ends by setting the opening in motion.
void FallLayer::_init() {
    auto date = makeSprite(imageString(session().isLargeBasket ? "res/play/bg_date_large.png"
                                                               : "res/play/bg_date.png"));
    date->setAnchorPoint({0.5f, 1.0f});
    date->setPosition(160, 470);
    date->setName("datePanel");
    addChild(date, 99);

    char text[16];
    std::snprintf(text, sizeof text, "%d", model_->month());
    auto monthText = makeLabel(text, 27, {38, 50}, TextHAlign::Center, kWhite);
    monthText->setPosition(30, 427);
    monthText->setName("monthLabel");
    monthLabel_ = monthText.get();
    addChild(monthText, 99);

    auto dayText = makeLabel("1", 27, {38, 50}, TextHAlign::Center, kWhite);
    dayText->setPosition(79, 427);
    dayText->setName("dayLabel");
    dayLabel_ = dayText.get();
    addChild(dayText, 99);

    // The "0" here and on the quota label is only a placeholder: shownPrice_ and shownQuota_ start
    // at INT32_MIN, so the first real amount counts as a change.
    auto price = makeLabel("0", 21, {114, 50}, TextHAlign::Center, kWhite);
    price->setAnchorPoint({0.5f, 0.75f});
    price->setPosition(228, 449);
    price->setName("priceLabel");
    priceLabel_ = price.get();
    addChild(price, 99);

    auto quotaText = makeLabel("0", 19, {158, 50}, TextHAlign::Right, kWhite);
    quotaText->setPosition(204, 414);
    quotaText->setName("quotaLabel");
    quotaLabel_ = quotaText.get();
    addChild(quotaText, 99);

    // Badges and combo label hang from one node and are placed relative to it, so a single
    // setVisible on the node shows or hides the whole display.
    auto group = engine::Node::create();
    group->setPosition(285, 383);
    group->setName("comboNode");
    comboNode_ = group.get();
    addChild(group, 100);
    for (int i = 0; i < 7; ++i) {
        char name[40];
        // There are seven badges but pictures for six: badge 6 uses picture 5 again.
        std::snprintf(name, sizeof name, "res/play/bg_combo_%d.png", i < 6 ? i : 5);
        auto badge = makeSprite(imageString(name));
        badge->setPosition(0, 0);
        badge->setName("comboBackground" + std::to_string(i));
        comboBackgrounds_[static_cast<size_t>(i)] = badge.get();
        group->addChild(badge);
    }
    auto comboText = makeLabel("0", 22, {62, 50}, TextHAlign::Center, kBlack);
    comboText->setPosition(-1, -9);
    comboText->setName("comboLabel");
    comboLabel_ = comboText.get();
    group->addChild(comboText, 99);
    comboNode_->setVisible(false);

    auto oyaji = makeSprite(imageString(getOyajiUrl(0)));
    // Starts below the bottom edge, out of sight, until showOyaji raises him; the closing chestnut
    // picture waits there too.
    oyaji->setPosition(162, -200);
    oyaji->setName("oyajiSprite");
    oyajiSprite_ = oyaji.get();
    addChild(oyaji, 99);

    auto kuriEnd = makeSprite(imageString("res/play/kuri_end.png"));
    kuriEnd->setPosition(168, -200);
    kuriEnd->setName("kuriEndSprite");
    kuriEnd->setScale(0.7f);
    kuriEndSprite_ = kuriEnd.get();
    addChild(kuriEnd, 99);

    auto basket = makeSprite(
        imageString(session().isLargeBasket ? "res/play/basket_large.png" : "res/play/basket.png"));
    basket->setPosition(163, 47);
    basket->setName("basket");
    addChild(basket, 99);

    // A speech line's number indexes serifSprites_, serifActive_ and serifTimers_ alike, so the
    // sprites must be pushed in the order 0, 1, 2.
    serifSprites_.clear();
    static constexpr engine::Vec2 kSerifAt[3] = {{67, 175}, {252, 175}, {252, 175}};
    for (int i = 0; i < 3; ++i) {
        serifActive_[static_cast<size_t>(i)] = false;
        serifTimers_[static_cast<size_t>(i)] = 0;
        char name[32];
        std::snprintf(name, sizeof name, "res/play/serif/%d.png", i);
        auto line = makeSprite(imageString(name));
        line->setPosition(kSerifAt[i]);
        line->setName("serif" + std::to_string(i));
        line->setVisible(false);
        addChild(line, 0);
        serifSprites_.push_back(line.get());
    }

    // The sounds are preloaded before the opening is scheduled, so that loading does not fall into
    // the animation.
    load();
    after(1.0f, &FallLayer::play);
}

// Both picture sets use the same numbers, so callers need not know the basket. The longer path
// with a one-digit number takes 32 characters, well within the buffer.
std::string FallLayer::getOyajiUrl(int n) {
    char name[48];
    std::snprintf(
        name, sizeof name,
        session().isLargeBasket ? "res/play/oyaji_ver_2/oyaji_%d.png" : "res/play/oyaji_%d.png", n);
    return name;
}

bool FallLayer::load() {
    // dispos unloads this same range of ids, so the two loops have to change together.
    for (int id = 0; id < kPreloadedPlaySounds; ++id)
        engine::AudioEngine::instance().preloadEffect(effectFile(id));
    return true;
}

void FallLayer::play() {
    // The sequence runs by callbacks: the old man rises for 0.8 s, then endShowOyaji0 carries on.
    showOyaji(&FallLayer::endShowOyaji0, 0.8f);
}

void FallLayer::playSoundEffect(PlaySound sound) {
    const int id = static_cast<int>(sound);
    // The range check protects the array access in effectFile, where a negative id would turn into
    // a huge index. With sound effects switched off nothing plays.
    if (id < 0 || id >= kEffectCount || !app->getSeEnable()) return;
    engine::AudioEngine::instance().playEffect(effectFile(id), false, 1.0f, 0.0f, 1.0f);
}

void FallLayer::update(float dt) {
    // The model is gone after dispos, so a step that still arrives then does nothing.
    if (model_) model_->stepWorld(dt);
}

// The order matters: the ripening timer stops before the chestnuts it works on go, and the
// chestnuts go before the model, whose world holds their bodies. From then on isInPlay is false
// and model() returns null.
void FallLayer::dispos() {
    engine::log("FallLayer::dispos");
    stopTimer();

    for (auto& kuri : arrKuris_)
        kuri->dispos();
    arrKuris_.clear();
    model_.reset();

    for (engine::Sprite* line : serifSprites_)
        line->removeFromParent();
    serifSprites_.clear();
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             monthLabel_, dayLabel_, background_, treeAngry_, treeNormal_})
        if (node) node->removeFromParent();
    removeAllChildren();
    // These are plain pointers that do not keep their nodes alive. Once the children are removed
    // they could dangle, so each is nulled and later checks see that the content is gone.
    background_ = treeNormal_ = treeAngry_ = fukidashiSprite_ = oyajiSprite_ = kuriEndSprite_ =
        nullptr;
    howtoSprite_ = nullptr;
    howtoButton_ = nullptr;
    fukidashiLabel_ = monthLabel_ = dayLabel_ = priceLabel_ = quotaLabel_ = comboLabel_ = nullptr;
    comboNode_ = nullptr;
    comboBackgrounds_.fill(nullptr);
    contentLayer = nullptr;

    releaseAd();
    // Releases what load preloaded; the file names stay, as effectFile keeps them for the next
    // play.
    for (int id = 0; id < kPreloadedPlaySounds; ++id)
        engine::AudioEngine::instance().unloadEffect(effectFile(id));
}
