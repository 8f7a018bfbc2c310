/*
 * Starts a program as a child process and gathers what it puts out for a test to check. The
 * constructor writes the script, forks and keeps the read end of a pipe that serves the child as
 * standard error. readErrUntil() and wait() append to the same text, so what one has read the
 * other still sees. The trace is loaded once, when wait() finds that the program ended in time;
 * until then it is empty.
 */
#pragma once

#include "StoreFiles.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef KURI_SIM

/// One kuri-sim process on a script in `dir`, its standard error read as it
/// arrives and its trace read back at the end.
class SimProcess {
public:
    SimProcess(const TempDir& dir, const std::vector<std::string>& options,
               const std::string& script)
        : tracePath_(dir / "trace.jsonl") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before the child can open it.
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {KURI_SIM, "--trace", tracePath_};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(dir / "script.txt");
        int errPipe[2];
        // Both ends close on exec, but the copy that dup2() puts on descriptor 2 does not. With
        // the parent's own write end closed as well, the reader can see end of file when the
        // program ends.
        if (::pipe2(errPipe, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(errPipe[1], 2);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(errPipe[1]);
        err_ = errPipe[0];
    }
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (err_ >= 0) ::close(err_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int s) { ::kill(pid_, s); }

    /// Reads standard error until `done` says so, the program ends, or
    /// `limit` passes; whether `done` said so.
    bool readErrUntil(const std::function<bool(const std::string&)>& done,
                      std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // Tested before any read, so text from an earlier call can satisfy it at once, even with a
        // limit of zero.
        while (!done(err)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || err_ < 0) return false;
            pollfd p{err_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[1024];
            ssize_t n = ::read(err_, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(err_);
                err_ = -1;
                return done(err);
            }
            err.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    /// Waits for the end (reading the rest of standard error), at most
    /// `limit`; the exit status, -1 when it did not end by itself or was
    /// killed.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        // A condition that is never met drains the pipe to its end; a program blocked on a full
        // pipe could not finish.
        readErrUntil([](const std::string&) { return false; }, limit);
        // A repeated call returns the stored status and does not append the trace a second time.
        if (pid_ <= 0) return status_;
        int raw = 0;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (::waitpid(pid_, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &raw, 0);
                pid_ = -1;
                return status_ = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(tracePath_);
        for (std::string line; std::getline(in, line);)
            trace.push_back(line);
        return status_;
    }

    size_t errCount(const std::string& part) const {
        size_t n = 0;
        // Stepping by one counts overlapping matches too: "aa" is found twice in "aaa".
        for (size_t at = err.find(part); at != std::string::npos; at = err.find(part, at + 1))
            ++n;
        return n;
    }
    size_t traceCount(const std::string& part) const { return countContaining(trace, part); }

    std::string err;
    std::vector<std::string> trace;

private:
    std::string tracePath_;
    pid_t pid_ = -1;
    int err_ = -1;
    int status_ = -1;
};

#endif
