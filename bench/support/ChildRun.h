#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kuri::bench {

/// How a program run as a child process went.
struct ChildRun {
    /// It ran and exited with status 0.
    bool ok = false;
    /// Its peak resident memory, in KiB.
    long peakKiB = 0;
    /// What it wrote on its standard output and error.
    std::string output;
};

/// Runs `argv` (argv[0] a path) to its end; `onOutput`, when given, is told
/// all the output so far each time more of it arrives.
ChildRun runChild(const std::vector<std::string>& argv,
                  const std::function<void(const std::string& output)>& onOutput = {});

} // namespace kuri::bench
