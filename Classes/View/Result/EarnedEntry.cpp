/*
 * Picks the collection entry for a finished play, together with its name. The raw catalogue goes
 * through canAward first, so the conversion and the draw work on a checked list, while a catalogue
 * that fails falls back to entry 0.
 */
#include "View/Result/EarnedEntry.h"

#include "engine/platform/Log.h"

bool EarnedEntry::canAward(const engine::Value& catalogue) {
    // Once every entry is owned, the draw is from 1 to N−1, a range that would be empty for a list
    // of one.
    if (!catalogue.isArray() || catalogue.size() < 2) return false;
    auto n = static_cast<int64_t>(catalogue.size());
    for (const engine::Value& entry : catalogue.asArray()) {
        const engine::Value& uid = entry["uid"];
        if (!entry.isDictionary() || !uid.isInt() || !entry["name"].isString()) return false;
        // In a list of 3, uids 0 to 2 pass and 3 is refused; two entries with the same uid are not
        // detected here.
        if (uid.asInt() < 0 || uid.asInt() >= n) return false;
    }
    return true;
}

EarnedEntry EarnedEntry::choose(const engine::Value& catalogue, const std::string& source,
                                bool hadRare, const CollectionCatalog::Owned& owned,
                                const CollectionCatalog::Draw& draw) {
    if (!canAward(catalogue)) {
        // The plate and the chestnut still show; the play records entry 0.
        engine::log("collection catalogue %s cannot award entries: entry 0 is awarded",
                    source.c_str());
        // Entry 0 is the first of the list: its name when it has one.
        if (catalogue.isArray() && catalogue.size() > 0) {
            const engine::Value& first = catalogue.asArray().front();
            if (first.isDictionary() && first["name"].isString())
                return {0, first["name"].asString()};
        }
        return {0, ""};
    }
    CollectionCatalog entries = CollectionCatalog::fromValue(catalogue, source);
    int id = entries.earnedEntry(hadRare, owned, draw);
    return {id, entries.entries()[static_cast<size_t>(id)].name};
}
