#pragma once

#include "engine/files/Value.h"

#include <string>
#include <string_view>

namespace engine {

/// Containers (dictionaries and arrays) nested deeper than this read as null.
inline constexpr int kPlistMaxDepth = 64;

/// Reads the XML property list `name`, found through FileUtils (a full path
/// is used as it is). The root <plist> holds one value:
///   <dict> of <key>/value pairs   -> Dictionary (a repeated key keeps the last)
///   <array>                        -> Array
///   <string>, <date>               -> String (text as written)
///   <data>                         -> String (the base64 text, whitespace removed)
///   <integer>                      -> Int (decimal, 64-bit signed)
///   <real>                         -> Real
///   <true/>, <false/>              -> Bool
/// A missing, unreadable or malformed file, or a root other than <plist>,
/// gives a null value and one "plist" log line. Inside a good file, parts
/// that cannot be read give one log line for the whole file: unknown
/// elements and stray text are skipped, a dictionary key without a value is
/// dropped, and an unreadable number (not decimal, or beyond the 64-bit
/// range) or a container nested deeper than kPlistMaxDepth reads as null in
/// its place, so array positions are kept.
Value readPlistFile(const std::string& name);

/// The same for property-list text held in memory.
Value parsePlist(std::string_view xml);

} // namespace engine
