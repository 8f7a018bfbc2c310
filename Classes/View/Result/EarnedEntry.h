#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "engine/files/Value.h"

#include <string>

/// The collection entry a finished play earns, and the name its plate shows.
struct EarnedEntry {
    int id = 0;
    std::string name;

    bool operator==(const EarnedEntry&) const = default;

    /// Decides the entry from `catalogue` (a catalogue file as read, named
    /// `source` in the log): 0 without a rare chestnut; with one, an unowned
    /// entry drawn uniformly (entry 0 included), or when every entry is
    /// owned one of 1 … N−1. The name is that of the entry at the position
    /// the number gives. A catalogue that cannot award (see canAward) gives
    /// entry 0 and one log line, with the name of the list's first entry
    /// when it has one, else an empty name.
    static EarnedEntry choose(const engine::Value& catalogue, const std::string& source,
                              bool hadRare, const CollectionCatalog::Owned& owned,
                              const CollectionCatalog::Draw& draw);

    /// Whether a catalogue as read can award entries: a list of at least two
    /// dictionaries, each with an integer "uid" that is a position of the
    /// list and a string "name".
    static bool canAward(const engine::Value& catalogue);
};
