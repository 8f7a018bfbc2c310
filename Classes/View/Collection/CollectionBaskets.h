#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/ButtonEx.h"

class AbstractViewLayer;
namespace engine {
class Node;
}

/// The basket grid both collection screens show.
class CollectionBaskets {
public:
    /// Adds to `parent`, for every entry of `catalog` in order, its basket and
    /// over it either the dummy (not owned) or a button with its chestnut
    /// (owned; tag = entry number, handler `onClick`, click sound), placed
    /// by `screen`'s frames.
    static void add(AbstractViewLayer& screen, engine::Node* parent,
                    const CollectionCatalog& catalog, CollectionKind kind,
                    const CollectionCatalog::Owned& owned, const ButtonEx::Callback& onClick);
};
