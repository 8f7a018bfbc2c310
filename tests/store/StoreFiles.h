#pragma once

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

/// The whole file at `path` as bytes (empty when it cannot be read).
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// How many of `lines` contain `part`.
inline size_t countContaining(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& l : lines)
        n += l.find(part) != std::string::npos;
    return n;
}

/// A test with a fresh directory and the path of a store file in it.
class StoreDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    TempDir dir_;
    std::string path_ = dir_ / "settings.sqlite";
};
