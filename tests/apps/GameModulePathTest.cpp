/*
 * Checks where gameModuleFor looks for the game module, given the program's path: the installed
 * place first, then beside the program, with an empty result when neither holds a file. Each test
 * creates just the entries it needs under a temporary prefix.
 */
#include "apps/kuri/GameModulePath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and the places a module may be in; which exist is up
// to each case.
class GameModulePath : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "kuri-module-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
        program = (root / "bin" / "kuri").string();
    }
    void TearDown() override { fs::remove_all(root); }
    void make(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    fs::path installed() const {
        // Normalised because the result of gameModuleFor is compared as text, where a leftover ..
        // would count as a difference.
        return (root / "bin" / kuri::installedGameModuleDir() / kuri::kGameModuleName)
            .lexically_normal();
    }
    fs::path beside() const { return root / "bin" / kuri::kGameModuleName; }
    fs::path root;
    std::string program;
};

TEST_F(GameModulePath, TheInstalledModuleComesFirstThenTheOneBesideTheProgram) {
    EXPECT_EQ(kuri::gameModuleFor(program), "") << "neither is there";
    make(beside());
    EXPECT_EQ(kuri::gameModuleFor(program), beside().string()) << "a build tree";
    // The module beside the program is still there, so this shows precedence and not mere
    // presence.
    make(installed());
    EXPECT_EQ(kuri::gameModuleFor(program), installed().string()) << "an installed tree";
}

TEST_F(GameModulePath, AFolderOrNoProgramIsNoModule) {
    // Creates a directory at exactly the module's path, which must not count as a module.
    fs::create_directories(installed());
    EXPECT_EQ(kuri::gameModuleFor(program), "");
    EXPECT_EQ(kuri::gameModuleFor(""), "");
}

} // namespace
