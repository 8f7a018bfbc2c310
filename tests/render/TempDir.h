/*
 * Hands out paths inside a uniquely named directory that lives as long as the object.
 */
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

/// A fresh directory for one test's files, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kuri-render-XXXXXX").string();
        // mkdtemp fills in the X's in place; on failure path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // Keeps filesystem errors from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
