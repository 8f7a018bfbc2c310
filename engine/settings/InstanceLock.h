#pragma once

#include <string>

namespace engine {

/// Keeps a second game (kuri or kuri-sim) off the same settings store: an exclusive flock on
/// a lock file beside the store, held while the object lives. The kernel
/// drops the lock when the process ends however it ends, so a killed game
/// leaves a file but no lock behind.
class InstanceLock {
public:
    /// How acquire() went.
    enum class Result { Acquired, HeldByAnother, Unavailable };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// The lock file of the store at `storePath`: "<store>.lock".
    static std::string lockPathFor(const std::string& storePath);

    /// Takes the lock of the store at `storePath` without waiting, making
    /// its folder if needed. HeldByAnother when another process holds it
    /// (its process id, when it wrote one, in `message`); Unavailable when
    /// the lock file cannot be made or locked (the reason in `message`).
    Result acquire(const std::string& storePath, std::string& message);
    /// Gives the lock up (the destructor does too).
    void release();
    /// Hands the held lock over, still held, to another holder (the game
    /// module the desktop program loads): its descriptor, or -1 when none
    /// is held. This object holds nothing afterwards.
    int handOver();
    /// Takes over a lock handed over by handOver(), giving up one held.
    void adopt(int fd);
    bool isHeld() const { return fd_ >= 0; }
    /// After HeldByAnother: the process id the holder wrote, or 0.
    int holder() const { return holder_; }

private:
    int fd_ = -1;
    int holder_ = 0;
};

} // namespace engine
