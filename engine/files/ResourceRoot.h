#pragma once

#include <string>

namespace engine {

/// The resource tree an executable belongs to, found from its path: the
/// installed tree (<executable's folder>/../share/kuri, or wherever the
/// install put it relative to the programs), else the tree of the build it
/// sits in (<executable's folder>/../resources or ../../resources: programs
/// sit one or two folders below the build root), otherwise the build's
/// resource folder compiled into the engine.
std::string defaultResourceRoot();

/// The same search from a given executable path (tests).
std::string resourceRootForExecutable(const std::string& executable);

} // namespace engine
