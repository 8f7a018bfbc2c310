#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <string>

/// Picture files for one test in a fresh temporary folder, written with
/// SDL_image, removed afterwards.
class PictureFiles {
public:
    PictureFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kuri-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~PictureFiles() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    /// A `width` x `height` picture whose every pixel differs from its
    /// neighbours, as PNG or (when `name` ends in ".jpg") JPEG; its path, or
    /// "" when it cannot be written.
    std::string picture(const std::string& name, int width, int height) const {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return {};
        auto* px = static_cast<uint8_t*>(s->pixels);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = px + y * s->pitch + x * 4;
                p[0] = static_cast<uint8_t>(x * 17);
                p[1] = static_cast<uint8_t>(y * 29);
                p[2] = static_cast<uint8_t>((x + y) * 7);
                p[3] = 255;
            }
        std::string file = path(name);
        bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        return rc == 0 ? file : std::string();
    }

    /// A file holding `bytes` as they are; its path.
    std::string file(const std::string& name, const std::string& bytes) const {
        std::string file = path(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    /// The first `count` bytes of the file at `from`, as a new file; its path.
    std::string truncated(const std::string& name, const std::string& from, size_t count) const {
        std::ifstream in(from, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<size_t>(in.gcount()));
        return file(name, bytes);
    }

private:
    std::filesystem::path dir_;
};
