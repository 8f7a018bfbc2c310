#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sched.h>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/// Another process that holds a store's write lock (BEGIN IMMEDIATE) from
/// hold() until release(), or until it gives up after `giveUpSeconds`. It
/// exits 0 when released, 1 when it gave up (so a caller that waited for
/// the lock instead of going on shows as that), 2 when it could not lock.
class LockHolder {
public:
    explicit LockHolder(std::string path, int giveUpSeconds = 30)
        : path_(std::move(path)), giveUp_(giveUpSeconds) {}
    ~LockHolder() {
        if (pid_ > 0) {
            release();
            wait();
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    /// Starts the holder; true once it holds the lock.
    bool hold() {
        int held[2], go[2];
        if (::pipe2(held, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) return false;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::close(held[0]);
            ::close(go[1]);
            run(held[1], go[0]);
        }
        ::close(held[1]);
        ::close(go[0]);
        release_ = go[1];
        char c = 0;
        bool ok = ::read(held[0], &c, 1) == 1 && c == 'h';
        ::close(held[0]);
        return ok;
    }
    /// Tells the holder to commit and end.
    void release() {
        if (release_ < 0) return;
        (void)!::write(release_, "r", 1);
        ::close(release_);
        release_ = -1;
    }
    /// The holder's exit status (see the class comment), -1 when it did not run.
    int wait() {
        if (pid_ <= 0) return status_;
        int raw = 0;
        if (::waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        pid_ = -1;
        return status_;
    }

private:
    [[noreturn]] void run(int held, int go) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(2);
        (void)!::write(held, "h", 1);
        pollfd p{go, POLLIN, 0};
        int ready = ::poll(&p, 1, giveUp_ * 1000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(ready == 1 ? 0 : 1);
    }

    std::string path_;
    int giveUp_;
    pid_t pid_ = -1;
    int release_ = -1;
    int status_ = -1;
};

/// A disk that fills and empties again, for the process that makes it and
/// its children (use it in a child process: both ways change the whole
/// process). Tmpfs: a small tmpfs in a mount namespace of its own, filled
/// up with a file and emptied by removing it; it needs the right to mount.
/// FileSizeLimit, which needs no rights: a file-size limit (RLIMIT_FSIZE)
/// that fails every write to a file as a full disk does, lifted again by
/// empty().
class FillingDisk {
public:
    enum class Way { Tmpfs, FileSizeLimit };

    /// Prepares `dir` (made by the caller); false, with the reason in
    /// `why`, when this way cannot be had here.
    bool prepare(const std::string& dir, Way way, std::string& why) {
        dir_ = dir;
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        if (way == Way::FileSizeLimit) return true;
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0) {
            tmpfs_ = true;
            return true;
        }
        why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return false;
    }

    /// From now on no file grows.
    bool fill() {
        if (!tmpfs_) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Every write past the first byte of a file fails.
            limit.rlim_cur = 1;
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        // Whatever room is left is smaller than a page.
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
        return errno == ENOSPC;
    }
    /// The room is back.
    bool empty() {
        if (!tmpfs_) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limit.rlim_max;
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        return ::unlink((dir_ + "/filler").c_str()) == 0;
    }

private:
    std::string dir_;
    bool tmpfs_ = false;
};
