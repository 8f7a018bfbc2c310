#pragma once

#include "engine/sim/SimOptions.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace engine {
class Application;
}

namespace engine::headless {

class SimDriver;

/// Builds the application of a run. The driver is open (trace and record
/// files) and its options() are final; the factory may install the
/// driver's hooks (answer handler, autoplay player). nullptr ends the run
/// with status 1.
using ApplicationFactory = std::function<std::unique_ptr<Application>(SimDriver& driver)>;

/// The whole kuri-sim program: parses the command line (checked against
/// `program`, see parseSimOptions), reads the script (from a file, or from
/// `in` for "-"; none at all without one), makes a fresh temporary store in
/// TMPDIR when --store is not given (removed at exit, and those of killed
/// runs with it), opens the trace, builds and launches the application and
/// runs the script. Returns the exit status: 0 when the script ran through,
/// 1 when a command failed or the trace or record could not be written
/// whole, 2 for a usage error or an unreadable script; the reason goes to
/// `err`, --help to `out`.
int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication,
                 std::istream& in, std::ostream& out, std::ostream& err,
                 const SimProgram& program = {});

/// The same on the process's standard streams.
int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication,
                 const SimProgram& program = {});

} // namespace engine::headless
