#pragma once

namespace kuri {

/// A second launch asks the running game to show its window: it sends the
/// running game SIGUSR1, which the game notes and acts on in its frame loop
/// (restoring a minimised window and raising it).
class RaiseRequest {
public:
    /// Hears the request from now on; call before the store's lock is
    /// taken, so a second launch never finds a game that cannot hear it.
    static void listen();
    /// Whether a request came since the last call.
    static bool take();
    /// Notes a request heard elsewhere (by the program before it loaded
    /// the game), as if it had come now.
    static void note();
    /// Asks process `pid` to raise its window, when it runs a program of
    /// this one's name (another program would just die of the signal);
    /// false when not asked.
    static bool ask(int pid);
};

} // namespace kuri
