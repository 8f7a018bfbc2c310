/*
 * Checks which local files a web view will load when the resource root is the limit, and how file
 * URLs turn into paths. The fixture builds a real folder tree in the temporary folder for each
 * test, points FileUtils at its root, and deletes the tree afterwards. Tests load a URL and then
 * read the finished_ and failed_ lists, the parsed page and the picture sprites. The last test
 * needs no files and calls filePathOfUrl directly.
 */
#include "LoopbackServer.h"
#include "PictureBytes.h"
#include "WebViewFixture.h"
#include "engine/web/FileUrl.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, since ofstream does not. Binary mode keeps picture bytes
// unchanged, and the temporary stream closes the file at the end of its statement, so it can be
// loaded at once.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Nothing is encoded here: a caller that needs an escape writes it into the path, as in
// "my%20page.html". An absolute path supplies the third slash.
std::string fileUrl(const fs::path& path) {
    return "file://" + path.string();
}

/// A resource root with a page, a picture and links of every kind, and a
/// folder beside it that must stay out of reach:
///   base/root/web/page.html, base/root/web/pics/dot.png, base/root/web/my page.html
///   base/root/web/inside-link -> page.html, base/root/web/outside-link -> ../../secret.html
///   base/root/web/dir/, base/rootx/page.html (a name that starts like the root)
///   base/secret.html, base/secret.png, base/link-to-root -> root
class WebFileTest : public WebViewFixture {
protected:
    void SetUp() override {
        WebViewFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "kuri-web-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in the string itself, so `pattern` holds
        // the real name afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        // Resolves links in the temporary folder's own path, so that the only links in play are
        // the ones made below.
        base_ = fs::canonical(pattern);
        root_ = base_ / "root";
        web_ = root_ / "web";
        write(web_ / "page.html", R"(<title>Local</title><a href="other.html">Other</a>
              <img src="pics/dot.png"><img src="../../secret.png"><a href="../../secret.html">Out</a>)");
        write(web_ / "other.html", "<title>Other</title>");
        write(web_ / "my page.html", "<title>Spaced</title>");
        write(web_ / "pics/dot.png", encodedPicture(8, 6));
        fs::create_directories(web_ / "dir");
        write(base_ / "secret.html", "<title>Secret</title>");
        write(base_ / "secret.png", encodedPicture(4, 4));
        write(base_ / "rootx/page.html", "<title>Beside</title>");
        fs::create_symlink("page.html", web_ / "inside-link");
        // A relative target counts from the folder that holds the link: from base/root/web, two
        // steps up lead to base/secret.html.
        fs::create_symlink("../../secret.html", web_ / "outside-link");
        fs::create_symlink(root_, base_ / "link-to-root");
        FileUtils::instance().setResourceRoot(root_.string());
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so the parent's
        // tear-down still runs.
        std::error_code ec;
        fs::remove_all(base_, ec);
        WebViewFixture::TearDown();
    }

    fs::path base_, root_, web_;
};

} // namespace

TEST_F(WebFileTest, OnlyFilesInsideTheResourceRootLoad) {
    struct Case {
        std::string url;
        const char* title; // nullptr: refused with the failure callback
    } cases[] = {
        {fileUrl(web_ / "page.html"), "Local"},
        {fileUrl(web_ / "inside-link"), "Local"}, // a link that stays inside
        {"file://localhost" + (web_ / "page.html").string(), "Local"},
        {fileUrl(web_ / "my%20page.html"), "Spaced"},
        {fileUrl(web_ / "page.html") + "?x=1#top", "Local"},
        {fileUrl(web_ / "outside-link"), nullptr},      // a link out of the root
        {fileUrl(web_ / "../../secret.html"), nullptr}, // dots out of the root
        {fileUrl(base_ / "secret.html"), nullptr},
        {fileUrl(base_ / "rootx/page.html"), nullptr}, // only starts like the root
        {fileUrl(web_ / "missing.html"), nullptr},
        {fileUrl(web_ / "dir"), nullptr}, // not a file
        {"file://otherhost" + (web_ / "page.html").string(), nullptr},
        {"file:" + (web_ / "page.html").string(), nullptr}, // not an absolute file URL
        {fileUrl(web_ / "page.html%00.png"), nullptr},
        {"file:///dev/zero", nullptr},
    };
    for (const auto& c : cases) {
        // One view serves all the cases, so the lists are emptied to hold only the callbacks of
        // this load.
        finished_.clear();
        failed_.clear();
        load(c.url);
        if (c.title) {
            // Exactly one callback is expected, carrying the URL as it was asked for, with its
            // query and fragment.
            EXPECT_EQ(finished_, std::vector<std::string>{c.url}) << c.url;
            EXPECT_EQ(view_->page().title, c.title) << c.url;
        } else {
            EXPECT_EQ(failed_, std::vector<std::string>{c.url}) << c.url;
            EXPECT_TRUE(finished_.empty()) << c.url;
        }
    }
}

TEST_F(WebFileTest, ARootReachedThroughALinkAllowsItsFiles) {
    // The root is now named through the link while the page is asked for by its real path. As
    // plain text base/root/web/page.html does not start with base/link-to-root, so the load works
    // only if links are resolved before comparing.
    FileUtils::instance().setResourceRoot((base_ / "link-to-root").string());
    load(fileUrl(web_ / "page.html"));
    EXPECT_EQ(view_->page().title, "Local");
    load(fileUrl(base_ / "secret.html"));
    EXPECT_EQ(failed_, std::vector<std::string>{fileUrl(base_ / "secret.html")});
}

TEST_F(WebFileTest, AFilePageShowsPicturesFromInsideTheRootOnly) {
    load(fileUrl(web_ / "page.html"));
    // Both pictures are in the parsed page; the one outside the root is held back only later, and
    // so gets no sprite.
    ASSERT_EQ(view_->page().pictures.size(), 2u);
    std::vector<Sprite*> sprites = pictureSprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->texture()->path(), fileUrl(web_ / "pics/dot.png"));
    // Its links resolve against the file, and the one out of the root fails.
    ASSERT_EQ(view_->page().links.size(), 2u);
    // "../../secret.html", taken from base/root/web/page.html, resolves to base/secret.html, and
    // the failure reports that resolved URL.
    load(view_->page().links[1].url);
    EXPECT_EQ(failed_, std::vector<std::string>{fileUrl(base_ / "secret.html")});
}

TEST_F(WebFileTest, AWebPageShowsNoLocalPictures) {
    // This picture lies inside the root and shows on a file page, so here it is the page's http
    // origin that keeps it out.
    std::string html = "<img src=\"" + fileUrl(web_ / "pics/dot.png") + "\">";
    LoopbackServer server{{{"/p", {200, html, "", false}}}};
    load(server.url("/p"));
    ASSERT_EQ(finished_.size(), 1u);
    ASSERT_EQ(view_->page().pictures.size(), 1u);
    EXPECT_TRUE(pictureSprites().empty());
}

TEST(FileUrl, PathsOfFileUrls) {
    struct Case {
        const char* url;
        const char* path; // nullptr: not a local file URL
    } cases[] = {
        {"file:///a/b.html", "/a/b.html"},
        {"FILE:///a/b.html", "/a/b.html"},
        {"file://localhost/a/b", "/a/b"},
        {"file://LocalHost/a/b", "/a/b"},
        {"file:///a%20b/c%2Fd", "/a b/c/d"},
        {"file:///a/b?q=1#f", "/a/b"},
        {"file://example.com/a", nullptr},
        {"file://localhostx/a", nullptr},
        {"file:/a/b", nullptr},
        {"file:a/b", nullptr},
        {"file:///a%00b", nullptr},
        {"file:///a%zz", nullptr},
        {"file:///a%2", nullptr},
        {"http:///a", nullptr},
    };
    for (const auto& c : cases) {
        // The result is empty for a URL that names no local file. Escapes are decoded, so "%2F"
        // becomes a slash, while "%00", "%zz" and the cut-off "%2" make the whole URL invalid.
        auto path = filePathOfUrl(c.url);
        if (c.path) {
            // ASSERT stops the test here, because the next line reads the value.
            ASSERT_TRUE(path) << c.url;
            EXPECT_EQ(*path, c.path) << c.url;
        } else {
            EXPECT_FALSE(path) << c.url << " gave " << path.value_or("");
        }
    }
}
