#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Ends the program promptly when it is asked to (SIGTERM, SIGINT, SIGHUP),
/// whatever it is doing: a page loading, a dialog open, a frame that takes
/// long.
///
/// install() blocks those signals in the calling thread and starts a thread
/// that waits for them; call it first thing in main, before any other
/// thread starts, so that every thread inherits the mask and no library's
/// handler sees them. When one comes, requested() turns true and waits on
/// other threads' work (MainThreadQueue::waitUntilIdle) give up; the frame
/// loop sees it and ends the program as a quit does, calling finished()
/// once it is past everything that could hang. If it has not within kGrace,
/// the last-resort step runs on the watching thread (writing what can be
/// written from there) and the process exits with kGaveUpStatus.
class QuitSignal {
public:
    static constexpr std::chrono::milliseconds kGrace{800};
    static constexpr int kGaveUpStatus = 1;

    /// Starts watching; `lastResort` runs on the watching thread, so it may
    /// only use what is safe from any thread. Once per process.
    static void install(std::function<void()> lastResort);
    /// Only blocks the signals in the calling thread (install() does too),
    /// for a program that starts threads before it installs the watch: a
    /// signal that comes meanwhile waits for it.
    static void block();
    /// A quit was asked for by a signal.
    static bool requested();
    /// The signal's name ("SIGTERM"), empty before one came.
    static const char* signalName();
    /// The program has begun to quit by itself (its window closed): the
    /// same grace and last resort apply, without requested() turning true.
    static void beginQuit();
    /// The program is past everything that could hang: no last resort.
    static void finished();
    /// Asks for a quit as a signal would (tests).
    static void request(int signal);
};

} // namespace engine
