#pragma once

#include "engine/files/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Which of the two collections: the normal one (normal-basket plays) or the
/// hidden one (large-basket plays).
enum class CollectionKind { Normal, Ura };

/// One entry of a catalogue: its number, name and description.
struct CollectionEntry {
    int uid = 0;
    std::string name;
    std::string text;

    bool operator==(const CollectionEntry&) const = default;
};

/// A collection's catalogue, as read from its property list, and the rules
/// that tie it to the stored ownership counts. Node-free: the result screens
/// and both collection screens share it.
///
/// Entries are numbered by their position in the file. Number 99 is the old
/// man's card, built in and never read from a file.
class CollectionCatalog {
public:
    /// Whether entry `id` is owned (its stored count is above 0).
    using Owned = std::function<bool(int id)>;
    /// One uniform 32-bit draw.
    using Draw = std::function<uint32_t()>;

    /// The number of the built-in old man's card.
    static constexpr int kOyajiId = 99;

    /// "collection_data.plist" or "ura_collection_data.plist".
    static const char* fileName(CollectionKind kind);
    /// The entry's chestnut picture: "res/result/kuri/%d.png" or
    /// "res/result/ura_kuri/%d.png" (before imageString).
    static std::string chestnutPicture(CollectionKind kind, int uid);
    /// The entry card's number plate: "res/collection/num/%d.png" or
    /// "res/collection/ura_num/%d.png" (before imageString).
    static std::string numberPlatePicture(CollectionKind kind, int uid);
    /// The old man's card (uid 99), the same for both collections.
    static const CollectionEntry& oyajiEntry();

    /// Reads the catalogue file of `kind` through the search paths. A
    /// missing or malformed file gives an empty catalogue and a log line.
    static CollectionCatalog read(CollectionKind kind);
    /// The catalogue in `root`, an array of dictionaries with "uid", "name"
    /// and "text". Anything else at the root gives an empty catalogue; an
    /// element that is not a dictionary keeps its place with its position
    /// as number and empty texts; a missing "uid" is the position. Each
    /// such fault is logged once per catalogue, naming `source`.
    static CollectionCatalog fromValue(const engine::Value& root, const std::string& source);

    /// The number of entries N.
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const std::vector<CollectionEntry>& entries() const { return entries_; }
    /// The entry a chestnut button with `tag` opens: the old man's card for
    /// 99, the entry at that position otherwise; nullptr for a tag that is
    /// neither.
    const CollectionEntry* entryForTag(int tag) const;

    /// Every entry 0 … N−1 is owned. False for an empty catalogue, which has
    /// nothing to own.
    bool allOwned(const Owned& owned) const;
    /// How many entries are owned.
    int ownedCount(const Owned& owned) const;
    /// The "uid"s of the entries not owned, in file order.
    std::vector<int> unownedIds(const Owned& owned) const;

    /// The entry a finished play earns: 0 without a rare chestnut; with one,
    /// an unowned entry drawn uniformly (entry 0 included), or when all are
    /// owned one of 1 … N−1. A catalogue of fewer than two entries has
    /// nothing else to give and earns 0.
    int earnedEntry(bool hadRare, const Owned& owned, const Draw& draw) const;

    /// An entry earned this often (its count after recording) is new to the
    /// player: exactly once.
    static bool isNewEntry(int countAfterRecording) { return countAfterRecording == 1; }

private:
    std::vector<CollectionEntry> entries_;
};
