#include "engine/render/TextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        logTag("texture", "picture not found: %s", name.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createFromFile(full, name);
    if (!texture) return nullptr;
    Texture* raw = texture.get();
    textures_.emplace(name, std::move(texture));
    return raw;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_, [&](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
