#include "engine/files/ResourceRoot.h"

#include <filesystem>
#include <system_error>

#ifndef KURI_RESOURCE_DIR
#define KURI_RESOURCE_DIR "resources"
#endif

namespace engine {

std::string defaultResourceRoot() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        for (int up = 0; up < 2; ++up) {
            dir = dir.parent_path();
            std::filesystem::path beside = dir / "resources";
            if (std::filesystem::is_directory(beside, ec))
                return beside.lexically_normal().string();
        }
    }
    return KURI_RESOURCE_DIR;
}

} // namespace engine
