// Where the banner and the app list find their pages.
#include "App/WebPages.h"

#include "engine/files/FileUtils.h"
#include "engine/web/BaseUrl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Leaves the setting and the resource root as it found them.
class WebPagesSetting : public ::testing::Test {
protected:
    // The root belongs to a singleton, so it is saved before each test and put back afterwards,
    // even when an expectation has failed.
    void SetUp() override { root_ = engine::FileUtils::instance().resourceRoot(); }
    void TearDown() override {
        // An empty base means no setting, which brings back the shipped pages.
        WebPages::setBase("");
        engine::FileUtils::instance().setResourceRoot(root_);
    }
    std::string root_;
};

} // namespace

TEST_F(WebPagesSetting, ASetBaseGivesBothPagesUnderIt) {
    // The bases end in no slash, one slash and two slashes, and all must give the same two URLs.
    for (const char* base : {"http://127.0.0.1:8080/site", "http://127.0.0.1:8080/site/",
                             "http://127.0.0.1:8080/site//"}) {
        WebPages::setBase(base);
        EXPECT_EQ(WebPages::appListUrl(), "http://127.0.0.1:8080/site/applist/android.html");
        EXPECT_EQ(WebPages::bannerUrl(),
                  "http://127.0.0.1:8080/site/applist/hazelpick_android.html");
    }
}

TEST_F(WebPagesSetting, WithoutASettingThePagesAreTheShippedOnesAsFileUrls) {
    // The space must become %20, and the percent sign %25 so that it is not read as the start of
    // an escape. The slash at the end of the root must not be doubled before "web".
    engine::FileUtils::instance().setResourceRoot("/opt/kuri game/res%ources/");
    EXPECT_EQ(WebPages::base(), "file:///opt/kuri%20game/res%25ources/web");
    EXPECT_EQ(WebPages::appListUrl(),
              "file:///opt/kuri%20game/res%25ources/web/applist/android.html");
    // A relative root is made absolute against the working folder.
    engine::FileUtils::instance().setResourceRoot("some/../tree");
    // "some/.." cancels out, which leaves the working folder plus "/tree/web". The expected value
    // goes through fileUrl too, so the test holds even when the working folder's name needs
    // encoding.
    std::string cwd = std::filesystem::current_path().generic_string();
    EXPECT_EQ(WebPages::base(), WebPages::fileUrl(cwd + "/tree/web"));
    // Setting it empty goes back to them.
    WebPages::setBase("https://127.0.0.1/x");
    // A base was set just before, so the empty string has something to undo.
    WebPages::setBase("");
    EXPECT_EQ(WebPages::base(), WebPages::shippedBase());
}

TEST(WebPages, JoinPutsExactlyOneSlashBetween) {
    EXPECT_EQ(WebPages::join("file:///a/web", "/applist/x.html"), "file:///a/web/applist/x.html");
    EXPECT_EQ(WebPages::join("file:///a/web/", "applist/x.html"), "file:///a/web/applist/x.html");
    // Two slashes on each side shrink to one, while the pair after "http:" stays.
    EXPECT_EQ(WebPages::join("http://h//", "//p"), "http://h/p");
}

TEST(WebPages, FileUrlsEncodeWhatAPathCannotHold) {
    EXPECT_EQ(WebPages::fileUrl("/a/b-c_d.e~f/G9"), "file:///a/b-c_d.e~f/G9");
    // In a URL "#" and "?" would end the path and "%" would start an escape, so all three are
    // encoded.
    EXPECT_EQ(WebPages::fileUrl("/a b/#?%"), "file:///a%20b/%23%3F%25");
    // A character outside ASCII is encoded by its UTF-8 bytes, here three of them.
    EXPECT_EQ(WebPages::fileUrl("/栗"), "file:///%E6%A0%97");
}

TEST(BaseUrl, OnlyHttpHttpsAndFileUrlsWithoutQueryServeAsBase) {
    struct Case {
        const char* url;
        bool usable;
    } cases[] = {
        {"http://127.0.0.1:8080", true},
        {"https://127.0.0.1/pages/", true},
        {"HTTP://127.0.0.1", true},
        {"file:///srv/pages", true},
        {"file:/srv/pages", true},
        {"", false},
        {"http://", false},
        {"https:///", false},
        {"file:", false},
        {"file:///", false},
        {"ftp://127.0.0.1", false},
        {"javascript:alert(1)", false},
        {"127.0.0.1/pages", false},
        {"http://127.0.0.1/p?x=1", false},
        {"http://127.0.0.1/p#top", false},
        {"http://127.0.0.1/a b", false},
        {"http://127.0.0.1/a\nb", false},
    };
    // Page paths are appended to a base, so one with a query or fragment is refused: after "p?x=1"
    // the appended path would land in the query.
    for (const Case& c : cases)
        EXPECT_EQ(engine::isUsableBaseUrl(c.url), c.usable) << c.url;
}
