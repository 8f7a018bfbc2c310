/*
 * Resolves resource names to paths of existing regular files, probing the disk on every lookup. A
 * relative search path is joined to the root at the moment it is added, so the root has to be set
 * first.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

namespace engine {
namespace {
bool isRegularFile(const std::string& path) {
    // stat() follows symbolic links, so a link to a regular file counts, while a directory does
    // not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}
} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setResourceRoot(std::string root) {
    root_ = root.empty() ? "." : std::move(root);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(!path.empty() && path.front() == '/' ? path : join(root_, path));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    std::string direct = join(root_, name);
    if (isRegularFile(direct)) return direct;
    for (const auto& dir : searchPaths_) {
        std::string candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

} // namespace engine
