#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

/// Shared textures keyed by the name they were asked for. The cache holds
/// one reference per entry; removing an entry never frees a texture that a
/// sprite still holds.
class TextureCache {
public:
    static TextureCache& instance();

    /// The cached texture for `name`, loading it through the search paths on
    /// first use; nullptr (logged once per call) when the file is missing.
    Texture* addImage(const std::string& name);
    Texture* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture* texture);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
