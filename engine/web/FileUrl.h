#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// True for URLs whose scheme is file (any case).
bool isFileUrl(std::string_view url);

/// The local path a `file:` URL names: "file:///a/b" and "file://localhost/a/b"
/// give "/a/b", percent escapes decoded, query and fragment dropped. Nothing
/// for another host, a path that is not absolute, a malformed escape or an
/// escaped NUL byte.
std::optional<std::string> filePathOfUrl(std::string_view url);

/// The canonical path of the file `path` resolves to (symbolic links and dot
/// segments followed) when that file is a regular file inside the directory
/// `root` (itself resolved the same way); nothing otherwise, including when
/// either does not exist. A root of "/" allows every file.
std::optional<std::string> resolveInsideRoot(const std::string& path, const std::string& root);

} // namespace engine
