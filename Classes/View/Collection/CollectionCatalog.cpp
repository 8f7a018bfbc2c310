/*
 * Turns a property list into an ordered list of entries and answers questions about which of them
 * are owned. read picks the file by kind and passes its content to fromValue, which builds the
 * entries. Ownership and random draws come in as functions, so the rules here keep no player data
 * of their own.
 */
#include "View/Collection/CollectionCatalog.h"

#include "engine/files/PlistReader.h"
#include "engine/platform/Log.h"

#include <cstdio>

namespace {

std::string numbered(const char* format, int n) {
    // The longest result, "res/collection/ura_num/-2147483648.png", has 38 characters, so 64 bytes
    // hold any int with the formats used here.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

} // namespace

const char* CollectionCatalog::fileName(CollectionKind kind) {
    return kind == CollectionKind::Ura ? "ura_collection_data.plist" : "collection_data.plist";
}

std::string CollectionCatalog::chestnutPicture(CollectionKind kind, int uid) {
    return numbered(
        kind == CollectionKind::Ura ? "res/result/ura_kuri/%d.png" : "res/result/kuri/%d.png", uid);
}

std::string CollectionCatalog::numberPlatePicture(CollectionKind kind, int uid) {
    return numbered(kind == CollectionKind::Ura ? "res/collection/ura_num/%d.png"
                                                : "res/collection/num/%d.png",
                    uid);
}

const CollectionEntry& CollectionCatalog::oyajiEntry() {
    // Built on the first call and kept until the program ends, so entryForTag can hand out its
    // address.
    static const CollectionEntry entry{
        kOyajiId, "do vad",
        "くりひろいに命をかけるこの道40年のベテラン。にもかかわらず自分では一切くりひろいはせずバイ"
        "トに任せっきり。寡黙。"};
    return entry;
}

CollectionCatalog CollectionCatalog::read(CollectionKind kind) {
    const char* file = fileName(kind);
    return fromValue(engine::readPlistFile(file), file);
}

CollectionCatalog CollectionCatalog::fromValue(const engine::Value& root,
                                               const std::string& source) {
    CollectionCatalog catalog;
    if (!root.isArray()) {
        engine::log("collection catalogue %s is not a list of entries", source.c_str());
        return catalog;
    }
    bool faulty = false;
    for (const engine::Value& element : root.asArray()) {
        int position = catalog.size();
        CollectionEntry entry{position, element["name"].asString(), element["text"].asString()};
        // An integer uid from the file replaces the position. One that differs, such as 5 on the
        // third element (position 2), is kept but marks the catalogue as faulty.
        if (element["uid"].isInt())
            entry.uid = element["uid"].asInt32();
        else
            faulty = true;
        faulty = faulty || !element["name"].isString() || !element["text"].isString() ||
                 entry.uid != position;
        catalog.entries_.push_back(std::move(entry));
    }
    if (faulty) engine::log("collection catalogue %s has incomplete entries", source.c_str());
    return catalog;
}

const CollectionEntry* CollectionCatalog::entryForTag(int tag) const {
    // Tested before the range, so 99 gives the old man's card even in a catalogue of 100 or more
    // entries, and also in an empty one.
    if (tag == kOyajiId) return &oyajiEntry();
    if (tag < 0 || tag >= size()) return nullptr;
    return &entries_[static_cast<size_t>(tag)];
}

bool CollectionCatalog::allOwned(const Owned& owned) const {
    if (empty()) return false;
    for (int i = 0; i < size(); ++i)
        if (!owned(i)) return false;
    return true;
}

int CollectionCatalog::ownedCount(const Owned& owned) const {
    int n = 0;
    for (int i = 0; i < size(); ++i)
        if (owned(i)) ++n;
    return n;
}

std::vector<int> CollectionCatalog::unownedIds(const Owned& owned) const {
    std::vector<int> out;
    // Asks by uid, while allOwned and ownedCount ask by position; the answers agree as long as
    // each uid equals its position.
    for (const CollectionEntry& e : entries_)
        if (!owned(e.uid)) out.push_back(e.uid);
    return out;
}

int CollectionCatalog::earnedEntry(bool hadRare, const Owned& owned, const Draw& draw) const {
    if (!hadRare) return 0;
    std::vector<int> candidates = unownedIds(owned);
    // With unowned uids 2, 5 and 7 and a draw of 10, 10 % 3 is 1, so uid 5 is earned.
    if (!candidates.empty()) return candidates[draw() % candidates.size()];
    // Every entry owned: any but entry 0, which plays without a rare chestnut earn.
    if (size() < 2) return 0;
    // At least two entries exist here, so the divisor is not zero. With 5 entries and a draw of 7,
    // 7 % 4 + 1 gives entry 4.
    return static_cast<int>(draw() % static_cast<uint32_t>(size() - 1)) + 1;
}
