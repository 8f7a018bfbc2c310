/*
 * Keeps a store to one process at a time with an flock on a file beside it. The lock belongs to
 * the open descriptor in fd_: release() ends it by closing, while handOver() and adopt() pass the
 * descriptor on with the lock still held. The process id in the file only serves the message and
 * does not decide who holds the lock.
 */
#include "engine/settings/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// The holder's process id as it wrote it, or empty.
std::string readHolder(int fd) {
    char buffer[32] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string_view text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    // Anything but digits counts as no id, so other file content never reaches the message.
    for (char c : text)
        if (c < '0' || c > '9') return {};
    return std::string(text);
}

} // namespace

InstanceLock::~InstanceLock() {
    release();
}

std::string InstanceLock::lockPathFor(const std::string& storePath) {
    return storePath + ".lock";
}

InstanceLock::Result InstanceLock::acquire(const std::string& storePath, std::string& message) {
    // A second open of the same file would conflict with this object's own flock, so the old
    // descriptor must go first.
    release();
    holder_ = 0;
    const std::string path = lockPathFor(storePath);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Not opened with O_TRUNC, which would wipe the holder's id before the lock is tried.
    // O_CLOEXEC keeps an executed program from inheriting the descriptor and holding the lock on.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        message = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int err = errno;
        if (err == EWOULDBLOCK) {
            std::string holder = readHolder(fd);
            // Nine digits always fit an int; a longer number could make stoi throw, so it gives 0.
            holder_ = holder.empty() || holder.size() > 9 ? 0 : std::stoi(holder);
            message = "another kuri or kuri-sim is already running on the store " + storePath +
                      (holder.empty() ? "" : " (process " + holder + ")");
            ::close(fd);
            return Result::HeldByAnother;
        }
        message = "cannot lock " + path + ": " + std::strerror(err);
        ::close(fd);
        return Result::Unavailable;
    }
    // Who holds it, for the message a second game shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first: "99" written over "12345" would leave old digits behind it.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the id; only the message is poorer.
    }
    fd_ = fd;
    return Result::Acquired;
}

int InstanceLock::handOver() {
    int fd = fd_;
    // Without this the destructor would close the descriptor the caller now owns.
    fd_ = -1;
    return fd;
}

void InstanceLock::adopt(int fd) {
    release();
    fd_ = fd;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_); // drops the flock; the file stays for the next game
    fd_ = -1;
}

} // namespace engine
