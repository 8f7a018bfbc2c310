#pragma once

#include <string>
#include <vector>

namespace engine {

/// Finds resource files: one resource root, and search paths below it that
/// are tried in order after the root itself.
class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(std::string root);
    const std::string& resourceRoot() const { return root_; }
    /// Appends a search path relative to the root (or absolute).
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    /// The full path of `name`: an absolute name as it is, otherwise the first
    /// of root/name, root/<search path>/name that exists. Empty when none does.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

private:
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
};

} // namespace engine
