#pragma once

#include <string>

namespace engine {

/// The resource tree of the build an executable belongs to: the first of
/// <executable's folder>/../resources and <executable's folder>/../../resources
/// that exists (programs sit one or two folders below the build root),
/// otherwise the build's resource folder compiled into the engine.
std::string defaultResourceRoot();

} // namespace engine
