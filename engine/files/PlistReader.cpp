/*
 * Turns property list XML into a tree of Value objects. Both entry points meet in parseNamed():
 * text goes there directly, a file only after it has been found and read whole into memory. There
 * pugixml builds the element tree and one Reader walks it recursively, passing the nesting depth
 * down. Trouble inside the tree costs only the part concerned; it is counted, and a single summary
 * line is logged at the end. When the input as a whole cannot be used, one line giving the reason
 * is logged instead and the result is a null Value.
 */
#include "engine/files/PlistReader.h"

#include "engine/base/NumberText.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <pugixml.hpp>

namespace engine {
namespace {

// Refuse files beyond this size rather than trying to hold them in memory.
constexpr long kMaxFileBytes = 64L << 20;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result points into the caller's text, so the string behind it must outlive the result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isBlank(std::string_view s) {
    return trim(s).empty();
}

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Strips one leading '+' that from_chars does not accept (a sign after it is
// still rejected).
std::string_view dropPlus(std::string_view s) {
    // "+12" becomes "12", but "+-5" keeps its plus so that from_chars refuses it; without the test
    // of the second character it would pass as -5. A lone "+" also stays and is refused.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Turns one property list's element tree into a Value, remembering the first
// problem so that the whole file gives one log line.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // The first value element becomes the result, even if its content proves unreadable and gives
    // null. `found` records that it was seen, so a later element still counts as extra.
    Value root(const pugi::xml_document& doc) {
        pugi::xml_node top = doc.document_element();
        if (!top) return fail("no root element");
        if (std::string_view(top.name()) != "plist")
            return fail("root element is <" + std::string(top.name()) + ">, not <plist>");
        Value result;
        bool found = false;
        for (pugi::xml_node child : top.children()) {
            if (isText(child)) {
                if (!isBlank(child.value())) problem(child, "stray text in <plist>");
            } else if (child.type() == pugi::node_element) {
                if (found) {
                    problem(child, "extra element after the root value");
                } else if (isValueElement(child)) {
                    result = value(child, 0);
                    found = true;
                } else {
                    problem(child, "unknown element");
                }
            }
        }
        // Leaving through fail() skips report(), so problems counted above add no second log line.
        if (!found) return fail("<plist> holds no value");
        report();
        return result;
    }

    // A whole-file failure: one log line and a null value.
    Value fail(const std::string& why) {
        // A string_view need not end in a null character, hence the explicit length.
        logTag("plist", "%.*s: %s", static_cast<int>(source_.size()), source_.data(), why.c_str());
        return {};
    }

private:
    // Keep this list in step with value(): a name accepted here but not handled there ends in its
    // "unknown element" branch and gives null.
    static bool isValueElement(const pugi::xml_node& node) {
        std::string_view n = node.name();
        return n == "dict" || n == "array" || n == "string" || n == "integer" || n == "real" ||
               n == "true" || n == "false" || n == "date" || n == "data";
    }

    Value value(const pugi::xml_node& node, int depth) {
        std::string_view n = node.name();
        if (n == "dict" || n == "array") {
            // The root value has depth 0 and each container passes on depth + 1, so at most
            // kPlistMaxDepth containers nest. With a limit of 2, a third one inside the others
            // would become null. This bounds the recursion, and so the stack used, whatever the
            // input.
            if (depth >= kPlistMaxDepth) {
                problem(node, "nested too deeply");
                return {};
            }
            return n == "dict" ? dictionary(node, depth + 1) : array(node, depth + 1);
        }
        if (n == "string" || n == "date") return Value(text(node));
        if (n == "data") {
            // Only the whitespace is removed; the encoded text is kept as a string and not decoded
            // here.
            std::string s = text(node);
            std::erase_if(s, isSpace);
            return Value(std::move(s));
        }
        if (n == "integer") return integer(node);
        if (n == "real") return real(node);
        if (n == "true") return Value(true);
        if (n == "false") return Value(false);
        problem(node, "unknown element");
        return {};
    }

    // Pairs each key with the value element after it, with haveKey carrying the state from one
    // sibling to the next. For key a, key b, true, the first key is reported and dropped, and b
    // gets true. When a key occurs twice, the later value replaces the earlier one.
    Value dictionary(const pugi::xml_node& node, int depth) {
        Value::Dictionary entries;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (isText(child)) {
                if (!isBlank(child.value())) problem(child, "stray text in <dict>");
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            std::string_view n = child.name();
            if (n == "key") {
                if (haveKey) problem(child, "key without a value");
                key = text(child);
                haveKey = true;
            } else if (!haveKey) {
                problem(child, "value without a key");
            } else {
                // An unknown element still uses up the key, otherwise the next value would be
                // stored under the wrong name. A known element with unreadable content is stored
                // as null.
                if (isValueElement(child))
                    entries.insert_or_assign(std::move(key), value(child, depth));
                else
                    problem(child, "unknown element");
                key.clear();
                haveKey = false;
            }
        }
        if (haveKey) problem(node, "key without a value");
        return Value(std::move(entries));
    }

    Value array(const pugi::xml_node& node, int depth) {
        Value::Array elements;
        for (pugi::xml_node child : node.children()) {
            if (isText(child)) {
                if (!isBlank(child.value())) problem(child, "stray text in <array>");
            } else if (child.type() == pugi::node_element) {
                // A known element that cannot be read keeps its place as null, so the indices
                // after it hold. An unknown element is left out, and those after it move up by
                // one.
                if (isValueElement(child))
                    elements.push_back(value(child, depth));
                else
                    problem(child, "unknown element");
            }
        }
        return Value(std::move(elements));
    }

    Value integer(const pugi::xml_node& node) {
        std::string s = text(node);
        // `digits` points into `s`, which is why the text is held in a local first.
        std::string_view digits = dropPlus(trim(s));
        int64_t result = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
        if (ec == std::errc::result_out_of_range) {
            problem(node, "integer out of the 64-bit range");
            return {};
        }
        // from_chars stops without an error at the first character that does not fit: for "12abc"
        // it yields 12, and only the comparison with the end rejects the text.
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            problem(node, "not a decimal integer");
            return {};
        }
        return Value(result);
    }

    Value real(const pugi::xml_node& node) {
        std::string s = text(node);
        std::string_view digits = dropPlus(trim(s));
        double result = 0;
        if (digits.empty() || !readDouble(digits, result)) {
            problem(node, "not a real number");
            return {};
        }
        return Value(result);
    }

    // The element's text; element children inside a text element are stray.
    std::string text(const pugi::xml_node& node) {
        std::string result;
        // A comment or CDATA section splits the content into several nodes, so the pieces are
        // joined: "ab" followed by a CDATA section "cd" gives "abcd".
        for (pugi::xml_node child : node.children()) {
            if (isText(child))
                result += child.value();
            else if (child.type() == pugi::node_element)
                problem(child, "element inside a text value");
        }
        return result;
    }

    void problem(const pugi::xml_node& node, const char* what) {
        // Every call raises the count, but only the first one goes on to build a message.
        if (problems_++ > 0) return;
        // Built by appending to a fresh string: GCC 12 warns falsely
        // (-Wrestrict) once "<" + name or assign("<") is inlined here.
        std::string where;
        if (node.type() == pugi::node_element)
            where.append(1, '<').append(node.name()).append(1, '>');
        else
            where.append("text");
        where.append(" at offset ")
            .append(std::to_string(node.offset_debug()))
            .append(": ")
            .append(what);
        firstProblem_ = std::move(where);
    }

    void report() const {
        if (problems_ == 0) return;
        logTag("plist", "%.*s: skipped %d unreadable part(s), first: %s",
               static_cast<int>(source_.size()), source_.data(), problems_, firstProblem_.c_str());
    }

    // A view, not a copy: the name given to the constructor must outlive the Reader.
    std::string_view source_;
    int problems_ = 0;
    std::string firstProblem_;
};

Value parseNamed(std::string_view xml, std::string_view source) {
    // Declared outside the try block so that the handler can still log through it.
    Reader reader(source);
    try {
        pugi::xml_document doc;
        // The extra flag keeps whitespace that is an element's only content, so a string holding
        // one blank is not read as empty. It also leaves a blank text node in a container holding
        // nothing else, which the isBlank() checks let pass.
        pugi::xml_parse_result parsed = doc.load_buffer(
            xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) {
            return reader.fail("malformed XML at offset " + std::to_string(parsed.offset) + ": " +
                               parsed.description());
        }
        return reader.root(doc);
    } catch (const std::exception& e) {
        return reader.fail(std::string("cannot be read: ") + e.what());
    }
}

} // namespace

Value parsePlist(std::string_view xml) {
    return parseNamed(xml, "(text)");
}

Value readPlistFile(const std::string& name) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) {
        logTag("plist", "%s: file not found", name.c_str());
        return {};
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logTag("plist", "%s: cannot be opened", path.c_str());
        return {};
    }
    std::string contents;
    // Measuring first lets the limit be applied before memory is taken for the contents. A failed
    // seek or ftell gives -1 and leaves by the same exit.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    if (size < 0 || size > kMaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        logTag("plist", "%s: unreadable or larger than %ld bytes", path.c_str(), kMaxFileBytes);
        return {};
    }
    contents.resize(static_cast<size_t>(size));
    size_t got = std::fread(contents.data(), 1, contents.size(), file);
    std::fclose(file);
    // A short count means the file shrank or reading failed, and part of a list must not be parsed
    // as the whole.
    if (got != contents.size()) {
        logTag("plist", "%s: read error", path.c_str());
        return {};
    }
    // Log lines from here on show the name as asked for, not the resolved path.
    return parseNamed(contents, name);
}

} // namespace engine
