#include "engine/files/ResourceRoot.h"

#include <filesystem>
#include <system_error>

#ifndef KURI_RESOURCE_DIR
#define KURI_RESOURCE_DIR "resources"
#endif
// Where `cmake --install` puts the resource tree, relative to the programs.
#ifndef KURI_INSTALLED_RESOURCE_DIR
#define KURI_INSTALLED_RESOURCE_DIR "../share/kuri"
#endif

namespace engine {

std::string resourceRootForExecutable(const std::string& executable) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!executable.empty()) {
        fs::path dir = fs::path(executable).parent_path();
        // An installed program first: a build tree never has share/kuri
        // beside its programs, while an installed one could sit below a
        // folder that happens to hold an unrelated "resources".
        fs::path installed = dir / KURI_INSTALLED_RESOURCE_DIR;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
        for (int up = 0; up < 2; ++up) {
            dir = dir.parent_path();
            fs::path beside = dir / "resources";
            if (fs::is_directory(beside, ec)) return beside.lexically_normal().string();
        }
    }
    return KURI_RESOURCE_DIR;
}

std::string defaultResourceRoot() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return resourceRootForExecutable(ec ? std::string() : exe.string());
}

} // namespace engine
