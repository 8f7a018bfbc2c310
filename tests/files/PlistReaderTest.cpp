/*
 * Checks how property list XML becomes Value trees, from strings and from files. A table feeds
 * parsePlist one document per row and compares the result with a Value built by hand, along with
 * the number of lines logged under "plist". The PlistFile tests point the shared FileUtils at a
 * temporary folder, write files there, read them with readPlistFile and then put the old settings
 * back. The last test reads the shipped catalogues from the source tree.
 */
#include "engine/files/PlistReader.h"

#include "LogCapture.h"
#include "engine/files/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using engine::Value;
namespace fs = std::filesystem;

namespace {

// Puts body inside a complete plist document. Rows about a broken or foreign outer structure, such
// as the unclosed document, pass their text without it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Builds the expected value through Value's own calls, so the parser is not measured against its
// own output.
Value dict(std::initializer_list<std::pair<const char*, Value>> entries) {
    Value d = Value::dictionary();
    for (const auto& [k, v] : entries)
        d.set(k, v);
    return d;
}

Value array(std::initializer_list<Value> elements) {
    Value a = Value::array();
    for (const auto& e : elements)
        a.push(e);
    return a;
}

// With depth 2 this opens two array elements, writes inner and closes both, to pair with the value
// [[inner]] that nestedValue makes for the same depth.
std::string nested(int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<array>";
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += "</array>";
    return s;
}

// Wraps from the inside out: each turn makes the value so far the only element of a new array, so
// depth 0 returns inner itself.
Value nestedValue(int depth, Value inner) {
    Value v = std::move(inner);
    for (int i = 0; i < depth; ++i)
        v = array({v});
    return v;
}

struct Case {
    const char* what;
    std::string xml;
    Value expected;
    bool logs; // one "plist" line expected, otherwise none
};

} // namespace

TEST(PlistReader, ReadsGoodAndBadInput) {
    // One level past kPlistMaxDepth, the array that is too deep becomes null and its content goes
    // with it, so kPlistMaxDepth arrays remain around a null; 100000 levels give the same. In the
    // row without keys or values, 1 has no key, a is followed by another key, c by an unknown
    // element and e by nothing, which leaves b and d. Base64 data stays text, with only its white
    // space dropped.
    const Case cases[] = {
        {"catalogue: array of uid/name/text dictionaries",
         plist("<array>\n\t<dict>\n\t\t<key>uid</key>\n\t\t<integer>0</integer>\n"
               "\t\t<key>name</key>\n\t\t<string>くり</string>\n"
               "\t\t<key>text</key>\n\t\t<string>ふつうの\nくり。</string>\n\t</dict>\n"
               "\t<dict><key>uid</key><integer>1</integer><key>name</key><string>B</string>"
               "<key>text</key><string>t &amp; &lt;u&gt;</string><key>extra</key><true/></dict>\n"
               "</array>"),
         array({dict({{"uid", 0}, {"name", "くり"}, {"text", "ふつうの\nくり。"}}),
                dict({{"uid", 1}, {"name", "B"}, {"text", "t & <u>"}, {"extra", true}})}),
         false},
        {"every scalar type",
         plist("<dict><key>s</key><string>x</string><key>neg</key><integer>-42</integer>"
               "<key>plus</key><integer> +7 </integer><key>r</key><real>1.5</real>"
               "<key>e</key><real>-2e3</real><key>ri</key><real>3</real><key>t</key><true/>"
               "<key>f</key><false/><key>d</key><date>2027-02-10T08:30:00Z</date>"
               "<key>b</key><data>\n\tAAEC\n\tAw==\n</data></dict>"),
         dict({{"s", "x"},
               {"neg", -42},
               {"plus", 7},
               {"r", 1.5},
               {"e", -2000.0},
               {"ri", 3.0},
               {"t", true},
               {"f", false},
               {"d", "2027-02-10T08:30:00Z"},
               {"b", "AAECAw=="}}),
         false},
        {"64-bit integer limits",
         plist("<array><integer>9223372036854775807</integer>"
               "<integer>-9223372036854775808</integer><integer>4294967296</integer></array>"),
         array({Value(INT64_MAX), Value(INT64_MIN), Value(int64_t{4294967296})}), false},
        {"text kept as written",
         plist("<array><string>  </string><string/><string><![CDATA[a<b>]]></string>"
               "<key>k</key></array>"),
         array({"  ", "", "a<b>"}), true},
        {"empty containers",
         plist("<dict><key>a</key><array/><key>d</key><dict>\n  </dict></dict>"),
         dict({{"a", Value::array()}, {"d", Value::dictionary()}}), false},
        {"nesting",
         plist("<array><array><dict><key>k</key><array><integer>1</integer></array></dict>"
               "</array></array>"),
         array({array({dict({{"k", array({1})}})})}), false},
        {"a repeated key keeps the last",
         plist("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"),
         dict({{"k", 2}}), false},
        {"deepest allowed nesting", plist(nested(engine::kPlistMaxDepth, "<true/>")),
         nestedValue(engine::kPlistMaxDepth, true), false},
        {"one level too deep reads as null in place",
         plist(nested(engine::kPlistMaxDepth + 1, "<true/>")),
         nestedValue(engine::kPlistMaxDepth, Value()), true},
        {"very deep nesting", plist(nested(100000, "")),
         nestedValue(engine::kPlistMaxDepth, Value()), true},
        {"integer beyond 64 bits is null in place",
         plist("<array><integer>1</integer><integer>99999999999999999999</integer>"
               "<integer>-9223372036854775809</integer><integer>3</integer></array>"),
         array({1, Value(), Value(), 3}), true},
        {"unreadable numbers are null in place",
         plist("<array><integer>12abc</integer><integer></integer><integer>0x10</integer>"
               "<integer>+-1</integer><real>1,5</real><real/></array>"),
         array({Value(), Value(), Value(), Value(), Value(), Value()}), true},
        {"stray elements and text are skipped",
         plist("<array><integer>1</integer><foo><integer>9</integer></foo>junk<integer>2</integer>"
               "</array>"),
         array({1, 2}), true},
        {"dictionary without keys or values",
         plist("<dict><integer>1</integer><key>a</key><key>b</key><string>B</string>"
               "<key>c</key><bogus/><key>d</key><integer>4</integer><key>e</key></dict>"),
         dict({{"b", "B"}, {"d", 4}}), true},
        {"element inside a string", plist("<string>a<b/>c</string>"), Value("ac"), true},
        {"extra root values", plist("<integer>1</integer><integer>2</integer>"), Value(1), true},
        {"malformed XML", plist("<array><dict><key>uid</key><integer>0</integer></array>"), Value(),
         true},
        {"unclosed document", "<plist><array>", Value(), true},
        {"empty input", "", Value(), true},
        {"binary property list", std::string("bplist00\xd1\x01\x02", 11), Value(), true},
        {"wrong root element", "<array><integer>1</integer></array>", Value(), true},
        {"empty plist", plist(""), Value(), true},
        {"plist holding only junk", plist("<foo/>"), Value(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log("plist");
        Value v = engine::parsePlist(c.xml);
        // Equality tells integer from real, as NumbersKeepTheirType shows, so the "ri" entry has
        // to come out as the real 3.0 and not as the integer 3.
        EXPECT_TRUE(v == c.expected);
        // A document is expected to log one line however much is wrong with it: the row with six
        // unreadable numbers still counts 1.
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    }
}

TEST(PlistReader, NumbersKeepTheirType) {
    Value v = engine::parsePlist(plist("<array><integer>3</integer><real>3</real></array>"));
    EXPECT_TRUE(v[0].isInt());
    EXPECT_TRUE(v[1].isReal());
    EXPECT_FALSE(v[0] == v[1]);
}

class PlistFile : public ::testing::Test {
protected:
    // Saves the root and search paths before replacing them, since FileUtils is one shared
    // instance and later tests would otherwise look in a folder that is gone.
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kuri-plist-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        auto& files = engine::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(dir_);
        files.clearSearchPaths();
        // With "data" as the sole search path, a bare list.plist is found as data/list.plist under
        // dir_.
        files.addSearchPath("data");
        fs::create_directories(dir_ + "/data");
    }
    void TearDown() override {
        auto& files = engine::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        // Without this the fixture's "data" would stay among the restored paths, which are added
        // back in their saved order.
        files.clearSearchPaths();
        for (const auto& p : savedPaths_)
            files.addSearchPath(p);
        fs::remove_all(dir_);
    }
    // The folder named in relative must exist already, because ofstream creates none. The
    // temporary stream closes at the end of the statement, so the text is in the file before a
    // test reads it.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ + "/" + relative, std::ios::binary) << text;
    }

    std::string dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(PlistFile, FoundThroughSearchPathsOrByFullPath) {
    write("data/list.plist", plist("<array><integer>5</integer></array>"));
    LogCapture log("plist");
    EXPECT_EQ(engine::readPlistFile("list.plist")[0].asInt(), 5);
    EXPECT_EQ(engine::readPlistFile(dir_ + "/data/list.plist")[0].asInt(), 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlistFile, MissingOrUnreadableFilesGiveNullAndOneLine) {
    fs::create_directories(dir_ + "/data/folder.plist");
    write("data/broken.plist", "<plist><array>");
    write("data/empty.plist", "");
    for (const char* name : {"absent.plist", "folder.plist", "broken.plist", "empty.plist",
                             "/nonexistent/dir/x.plist"}) {
        SCOPED_TRACE(name);
        LogCapture log("plist");
        EXPECT_TRUE(engine::readPlistFile(name).isNull());
        ASSERT_EQ(log.lines().size(), 1u);
        // Looks for the last part of the name only, so for the absolute path it is x.plist that
        // must appear.
        EXPECT_NE(log.lines()[0].find(fs::path(name).filename().string()), std::string::npos)
            << "the line names the file: " << log.lines()[0];
    }
}

// The catalogues the game ships, as authored: every entry is a dictionary
// whose uid is its position, with a name and a text.
TEST(PlistCatalogues, ShippedCataloguesRead) {
    for (const char* name : {"collection_data.plist", "ura_collection_data.plist"}) {
        SCOPED_TRACE(name);
        std::string path = std::string(KURI_SOURCE_DIR) + "/resources/data/" + name;
        // Tells a missing catalogue from one that fails to parse, as readPlistFile gives null for
        // both.
        ASSERT_TRUE(fs::exists(path)) << path << " is missing";
        LogCapture log("plist");
        Value list = engine::readPlistFile(path);
        ASSERT_TRUE(list.isArray());
        // An empty array would pass the loop below without a single check.
        EXPECT_FALSE(list.empty());
        for (size_t i = 0; i < list.size(); ++i) {
            // The fallback -1 equals no position; with 0, a first entry without a uid would pass.
            EXPECT_EQ(list[i]["uid"].asInt(-1), static_cast<int64_t>(i));
            EXPECT_FALSE(list[i]["name"].asString().empty());
            EXPECT_FALSE(list[i]["text"].asString().empty());
        }
        // Content the reader skipped or turned to null would leave a line here even when the
        // entries checked above look right.
        EXPECT_TRUE(log.lines().empty());
    }
}
