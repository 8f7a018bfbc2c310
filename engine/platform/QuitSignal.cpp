/*
 * Turns SIGTERM, SIGINT and SIGHUP into a quit request with a deadline. A detached thread takes
 * the signal with sigwait() and passes it to request(); that and beginQuit() both start the one
 * watch thread, which ends the process unless finished() is called within kGrace. Threads inherit
 * the signal mask, so block() has to run before others are started.
 */
#include "engine/platform/QuitSignal.h"

#include "engine/platform/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

std::atomic<int> gSignal{0};
std::mutex gMutex;
std::condition_variable gFinished;
bool gDone = false;
std::function<void()> gLastResort;

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

// After a quit was asked for: the program's own ending, or the last resort.
void awaitEnd() {
    MainThreadQueue::instance().interrupt();
    std::unique_lock lock(gMutex);
    // The predicate also catches a finished() that came before this wait, whose notification would
    // otherwise be lost.
    if (gFinished.wait_for(lock, QuitSignal::kGrace, [] { return gDone; })) return;
    // Unlocked so that finished() on another thread need not wait for the last resort.
    lock.unlock();
    if (gLastResort) gLastResort();
    ::_exit(QuitSignal::kGaveUpStatus);
}

std::atomic<bool> gWatching{false};

// One watch, however the quit began.
void watch() {
    if (!gWatching.exchange(true)) std::thread(awaitEnd).detach();
}

} // namespace

void QuitSignal::block() {
    sigset_t set = quitSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void QuitSignal::install(std::function<void()> lastResort) {
    // Stored before the thread starts, so the watch it may start finds it.
    gLastResort = std::move(lastResort);
    block();
    sigset_t set = quitSignals();
    std::thread([set] {
        int signal = 0;
        while (::sigwait(&set, &signal) != 0) {
        }
        request(signal);
    }).detach();
}

void QuitSignal::request(int signal) {
    int none = 0;
    // The first signal wins: SIGINT followed by SIGTERM stays SIGINT.
    if (gSignal.compare_exchange_strong(none, signal)) watch();
}

void QuitSignal::beginQuit() {
    watch();
}

bool QuitSignal::requested() {
    return gSignal.load(std::memory_order_relaxed) != 0;
}

const char* QuitSignal::signalName() {
    switch (gSignal.load()) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    case 0:
        return "";
    default:
        return "a signal";
    }
}

void QuitSignal::finished() {
    std::lock_guard lock(gMutex);
    gDone = true;
    gFinished.notify_all();
}

} // namespace engine
