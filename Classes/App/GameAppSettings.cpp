// GameApp's stored progress and settings: every key, its type and its
// default live here.
#include "App/GameApp.h"
#include "engine/settings/SettingsStore.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Every getter and setter below goes through this one shared store, so none of them keeps a copy
// of a value in GameApp.
engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

// Gives each entry its own key: "has_collection_" with id 7 is "has_collection_7". The id is not
// checked against any range, so an unknown one simply reads as the default.
std::string collectionKey(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// One more harvest of an entry; a count at the highest int stays there, so
// an owned entry never reads as not owned.
int32_t oneMore(int32_t count) {
    return count == std::numeric_limits<int32_t>::max() ? count : count + 1;
}

// These strings are the names under which players' progress is stored; changing one makes the
// value saved under the old name read as its default.
constexpr const char* kInit = "init";
constexpr const char* kSoundEffect = "sound_effect";
constexpr const char* kInitPlay = "init_play";
constexpr const char* kInitCollection = "init_collection";
constexpr const char* kInitUraCollection = "init_ura_collection";
constexpr const char* kReviewCount = "review_count";
constexpr const char* kShouldNewsCount = "should_news_count";
constexpr const char* kResultAdCount = "key_count_result";
constexpr const char* kBestSelfPrice = "best_self_price";
constexpr const char* kHasCollection = "has_collection_";
constexpr const char* kHasUraCollection = "has_ura_collection_";

} // namespace

bool GameApp::getInit() {
    return store().getBool(kInit, false);
}

// Also switches sound effects on, so calling it again later would undo a player's choice to turn
// them off.
void GameApp::saveInit() {
    store().setBool(kInit, true);
    store().setBool(kSoundEffect, true);
}

bool GameApp::getInitPlay() {
    return store().getBool(kInitPlay, false);
}
void GameApp::saveInitPlay() {
    store().setBool(kInitPlay, true);
}
bool GameApp::getInitCollection() {
    return store().getBool(kInitCollection, false);
}
void GameApp::saveInitColletion() {
    store().setBool(kInitCollection, true);
}
bool GameApp::getInitUraCollection() {
    return store().getBool(kInitUraCollection, false);
}
void GameApp::saveInitUraColletion() {
    store().setBool(kInitUraCollection, true);
}

int GameApp::getReviewCount() {
    // The default -1 stands for a count never stored; decideReviewPrompt answers it with a prompt
    // and 3 to store.
    return store().getInt(kReviewCount, -1);
}
void GameApp::saveReviewCount(int n) {
    store().setInt(kReviewCount, n);
}
int GameApp::getShouldNewsCount() {
    // The default 0 is below the range showMain counts through, which makes showMain start again
    // at 20.
    return store().getInt(kShouldNewsCount, 0);
}
void GameApp::saveShouldNewsCount(int n) {
    store().setInt(kShouldNewsCount, n);
}

bool GameApp::getSeEnable() {
    return store().getBool(kSoundEffect, true);
}
void GameApp::saveSeEnable() {
    // Flips what getSeEnable reads. As a missing value reads as on, the first toggle on a fresh
    // store writes off.
    store().setBool(kSoundEffect, !getSeEnable());
}

int GameApp::getBestSelf() {
    return store().getInt(kBestSelfPrice, 0);
}
void GameApp::saveBestSelf(int price) {
    // Overwrites without comparing, so the caller must decide whether the price beats
    // getBestSelf().
    store().setInt(kBestSelfPrice, price);
}

int GameApp::getHasCollectionCount(int id) {
    return store().getInt(collectionKey(kHasCollection, id), 0);
}
bool GameApp::getHasCollection(int id) {
    return getHasCollectionCount(id) > 0;
}
void GameApp::saveHasCollection(int id) {
    // Reads, adds one and writes back: an entry never awarded goes from 0 to 1, which is when
    // getHasCollection turns true.
    store().setInt(collectionKey(kHasCollection, id), oneMore(getHasCollectionCount(id)));
}

int GameApp::getHasUraCollectionCount(int id) {
    return store().getInt(collectionKey(kHasUraCollection, id), 0);
}
bool GameApp::getHasUraCollection(int id) {
    return getHasUraCollectionCount(id) > 0;
}
void GameApp::saveHasUraCollection(int id) {
    // Counts as saveHasCollection does but under its own prefix, so the same id in the two
    // collections never shares a count.
    store().setInt(collectionKey(kHasUraCollection, id), oneMore(getHasUraCollectionCount(id)));
}

int GameApp::getResultAdCount() {
    // A cycle that was never stored starts at 0, for which advanceResultAdCycle answers that an
    // interstitial is due and 1 is stored.
    return store().getInt(kResultAdCount, 0);
}
void GameApp::saveResultAdCount(int n) {
    store().setInt(kResultAdCount, n);
}
