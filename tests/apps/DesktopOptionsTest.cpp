/*
 * Checks how parseDesktopOptions turns a command line into DesktopOptions. The tests go through
 * parse(), which adds a program name, passes on a list of screens and returns the options, a
 * message and an optional exit status together. No status means the program may start; 0 follows
 * --help and 2 a usage error. The fixture makes a temporary resource root, so that a command line
 * can pass the resource check and be judged on the option under test.
 */
#include "apps/kuri/DesktopOptions.h"

#include "App/GameResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using kuri::DesktopOptions;

namespace {

struct Parsed {
    std::optional<int> status;
    DesktopOptions options;
    std::string message;
};

Parsed parse(std::vector<std::string> args, const std::vector<std::string>& screens = {}) {
    // The program name comes first, as main receives it. It is inserted before the pointers are
    // taken, because inserting could move the strings they point to.
    args.insert(args.begin(), "kuri");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    Parsed p;
    p.status = kuri::parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), p.options,
                                         p.message, screens);
    return p;
}

class Options : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "kuri-options-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so dir is set from the pattern afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // A resource root holds what every launch reads.
        for (const char* file : kGameResources) {
            std::filesystem::path p = std::filesystem::path(dir) / file;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "x";
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(Options, EveryOptionIsTaken) {
    Parsed p = parse({"--resources", dir, "--store", dir + "/s.sqlite", "--start", "FallLayer",
                      "--trace", "-", "--quit-after-frames", "120", "--web-base",
                      "http://127.0.0.1:8080/pages/", "--verbose"},
                     {"TopScene", "FallLayer"});
    // Tests that a status is absent, not that it is zero: --help gives a status of 0 and would
    // fail here.
    ASSERT_FALSE(p.status) << p.message;
    EXPECT_EQ(p.options.resources, dir);
    EXPECT_EQ(p.options.store, dir + "/s.sqlite");
    EXPECT_EQ(p.options.start, "FallLayer");
    EXPECT_EQ(p.options.trace, "-");
    EXPECT_EQ(p.options.quitAfterFrames, 120);
    EXPECT_EQ(p.options.webBase, "http://127.0.0.1:8080/pages/");
    EXPECT_TRUE(p.options.verbose);
    EXPECT_FALSE(parse({"--resources", dir}).options.verbose) << "quiet unless asked";
}

TEST_F(Options, BadCommandLinesAreUsageErrorsThatSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    std::filesystem::create_directories(dir + "/empty");
    // Apart from the resource cases, each line names a valid root, so the refusal comes from the
    // option under test. Passing res itself instead of the folder above it is an error too. The
    // values of 5000 characters end in a control character, and a web base fails for another
    // scheme, a missing host or a query.
    const Case cases[] = {
        {{"--resources", dir + "/missing"}, "--resources"},
        {{"--resources", dir + "/res"}, "does not hold the game's resources"},
        {{"--resources", dir + "/empty"}, "does not hold the game's resources (no res/"},
        {{"--resources", dir, "--start", "Nowhere"},
         "--start: no screen named \"Nowhere\"; the screens are: TopScene, FallLayer"},
        {{"--resources", dir, "--start", std::string(5000, 'S') + "\n"},
         "--start: no screen named \"SSSS"},
        {{"--resources", ""}, "--resources: an empty value"},
        {{"--resources", dir, "--store", ""}, "--store: an empty value"},
        {{"--resources", dir, "--trace", ""}, "--trace: an empty value"},
        {{"--resources", dir, "--start", ""}, "--start: an empty value"},
        {{"--resources", dir, "--web-base", ""}, "--web-base: an empty value"},
        {{"--resources", dir, "--quit-after-frames", std::string(5000, '9') + "\x1b"},
         "--quit-after-frames: not a number of frames (0 or more): \"99999"},
        {{"--resources", dir, "--store", dir}, "--store"},
        {{"--resources", dir, "--quit-after-frames", "-1"}, "quit-after-frames"},
        {{"--resources", dir, "--quit-after-frames", "many"}, "quit-after-frames"},
        {{"--resources", dir, "--no-such-option"}, "no-such-option"},
        {{"--resources", dir, "stray"}, "stray"},
        {{"--resources", dir, "--web-base", "ftp://example.invalid"}, "--web-base"},
        {{"--resources", dir, "--web-base", "http://"}, "--web-base"},
        {{"--resources", dir, "--web-base", "https://h/p?x=1"}, "--web-base"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args, {"TopScene", "FallLayer"});
        ASSERT_TRUE(p.status) << c.says;
        EXPECT_EQ(*p.status, 2) << c.says;
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        // With values of 5000 characters among the cases, this limit can hold only if the message
        // quotes a shortened value.
        EXPECT_LT(p.message.size(), 300u) << "a short piece of the bad value only";
    }
}

TEST_F(Options, HelpListsThePublicOptionsOnlyAndTheKeys) {
    // Help needs no --resources. The parser takes --quit-after-frames, as the first test shows,
    // yet the help text must leave it out.
    Parsed p = parse({"--help"});
    ASSERT_TRUE(p.status);
    EXPECT_EQ(*p.status, 0);
    for (const char* option : {"--resources", "--store", "--start", "--trace", "--web-base",
                               "--verbose", "Escape", "F11", "Alt+Enter", "Ctrl+Q"})
        EXPECT_NE(p.message.find(option), std::string::npos) << option;
    EXPECT_EQ(p.message.find("quit-after-frames"), std::string::npos);
}

// The built-in player plays only when asked to.
TEST_F(Options, AutoplayOnlyWhenAsked) {
    Parsed plain = parse({"--resources", dir});
    ASSERT_FALSE(plain.status) << plain.message;
    EXPECT_FALSE(plain.options.autoplay);
    Parsed asked = parse({"--resources", dir, "--autoplay"});
    ASSERT_FALSE(asked.status) << asked.message;
    EXPECT_TRUE(asked.options.autoplay);
}

} // namespace
