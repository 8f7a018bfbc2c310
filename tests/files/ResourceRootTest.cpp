/*
 * Checks how a program's path leads to its resource folder, using real directory trees on disk.
 * The fixture gives each test a fresh temporary root, and paths are written relative to it. Just
 * the folders are created: the executables are names passed to the lookup, so the expected answers
 * hold without such a file existing.
 */
#include "engine/files/ResourceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ResourceRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kuri-root-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern holds the real folder name once it
        // succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the fixture.
        fs::remove_all(root_, ec);
    }
    void makeDirs(const std::vector<std::string>& dirs) {
        for (const std::string& d : dirs)
            fs::create_directories(root_ / d);
    }
    std::string at(const std::string& rel) const { return (root_ / rel).string(); }

    fs::path root_;
};

TEST_F(ResourceRootTest, FindsTheTreeTheProgramBelongsTo) {
    struct Case {
        const char* name;
        std::vector<std::string> dirs;
        const char* executable;
        const char* expected; // relative to the temporary root
    };
    const Case cases[] = {
        {"installed under a prefix",
         {"usr/bin", "usr/share/kuri"},
         "usr/bin/kuri",
         "usr/share/kuri"},
        {"installed beats an unrelated resources folder higher up",
         {"opt/k/bin", "opt/k/share/kuri", "opt/resources"},
         "opt/k/bin/kuri-sim",
         "opt/k/share/kuri"},
        {"program two folders below the build root",
         {"build/apps/kuri-sim", "build/resources"},
         "build/apps/kuri-sim/kuri-sim",
         "build/resources"},
        {"program one folder below the build root",
         {"build/bench", "build/resources"},
         "build/bench/bench_render",
         "build/resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty root keeps a folder left by one case, such as build/resources,
        // from satisfying the next.
        fs::remove_all(root_);
        fs::create_directories(root_);
        makeDirs(c.dirs);
        EXPECT_EQ(engine::resourceRootForExecutable(at(c.executable)), at(c.expected));
    }
}

TEST_F(ResourceRootTest, FallsBackToTheBuildsTreeWhenNothingIsBeside) {
    makeDirs({"a/b/c/bin"});
    std::string found = engine::resourceRootForExecutable(at("a/b/c/bin/kuri"));
    // rfind with position 0 matches only at the start, so npos means the answer lies outside the
    // temporary root.
    EXPECT_EQ(found.rfind(root_.string(), 0), std::string::npos) << found;
    EXPECT_EQ(engine::resourceRootForExecutable(""), found);
}

} // namespace
