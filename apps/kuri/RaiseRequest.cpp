/*
 * A SIGUSR1 handler sets one flag that `take` reads and clears, so several requests between two
 * calls count as one.
 */
#include "apps/kuri/RaiseRequest.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kuri {
namespace {
volatile std::sig_atomic_t gAsked = 0;

extern "C" void noteRaise(int) {
    gAsked = 1;
}

std::filesystem::path executableOf(const std::string& process) {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/" + process + "/exe", ec);
    return ec ? std::filesystem::path() : path;
}
} // namespace

void RaiseRequest::listen() {
    struct sigaction action {};
    action.sa_handler = noteRaise;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR when a request
    // arrives.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool RaiseRequest::take() {
    if (!gAsked) return false;
    gAsked = 0;
    return true;
}

void RaiseRequest::note() {
    gAsked = 1;
}

bool RaiseRequest::ask(int pid) {
    // To kill(), zero and negative numbers mean process groups, so they must never get that far.
    if (pid <= 0 || pid == ::getpid()) return false;
    std::filesystem::path running = executableOf(std::to_string(pid));
    // This program, also when another build or an installed copy of it.
    if (running.empty() || running.filename() != executableOf("self").filename()) return false;
    return ::kill(pid, SIGUSR1) == 0;
}

} // namespace kuri
