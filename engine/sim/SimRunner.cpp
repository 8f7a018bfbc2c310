#include "engine/sim/SimRunner.h"

#include "engine/base/QuotedInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/QuitSignal.h"
#include "engine/settings/InstanceLock.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimScript.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::headless {
namespace {

// A fresh empty file for the settings store, removed when the run ends.
class TemporaryStore {
public:
    TemporaryStore() = default;
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    ~TemporaryStore() {
        if (path_.empty()) return;
        // The store may still be open: its log and shared-memory files go too.
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
            ::unlink((path_ + suffix).c_str());
    }

    bool create(std::string& error) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir = tmp && *tmp ? tmp : "/tmp";
        removeLeftovers(dir);
        // The process id in the name tells a killed run's file from a live one's.
        std::string pattern = dir + "/" + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
        // mkstemp replaces the six X in place, so it needs a writable buffer that ends in a zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd < 0) {
            error = "cannot create a temporary store (" + pattern + "): " + std::strerror(errno);
            return false;
        }
        ::close(fd);
        // Set only on success; the destructor reads an empty path as nothing to remove.
        path_ = name.data();
        return true;
    }
    const std::string& path() const { return path_; }

private:
    static constexpr const char* kPrefix = "kuri-sim-store-";

    // Removes the stores (and their journals) of runs that were killed
    // before they could remove their own.
    static void removeLeftovers(const std::string& dir) {
        DIR* d = ::opendir(dir.c_str());
        if (!d) return;
        while (dirent* entry = ::readdir(d)) {
            std::string_view name = entry->d_name;
            if (!name.starts_with(kPrefix)) continue;
            std::string_view rest = name.substr(std::strlen(kPrefix));
            // "kuri-sim-store-4242-ab12cd-wal" leaves "4242-ab12cd-wal": the first non-digit is at
            // 4, so the process id is 4242. Names without one to ten digits and a dash are left
            // alone.
            size_t digits = rest.find_first_not_of("0123456789");
            if (digits == 0 || digits == std::string_view::npos || digits > 10 ||
                rest[digits] != '-')
                continue;
            long pid = std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10);
            // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH shows it
            // is gone; a permission error means it lives under another user, so its file stays.
            if (pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
                errno != ESRCH)
                continue;
            ::unlink((dir + "/" + std::string(name)).c_str());
        }
        ::closedir(d);
    }

    std::string path_;
};

bool readScript(const std::string& path, std::istream& in, SimScript& script, std::string& error) {
    // No script is valid: the command list stays empty and the game is only launched and finished.
    if (path.empty()) return true;
    if (path == "-") return script.parse(in, error);
    std::error_code ec;
    // On Linux a directory can open as a stream and fail only when read, so it is caught here.
    if (std::filesystem::is_directory(path, ec)) {
        error = quotedInput(path, 80) + ": is a directory";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = quotedInput(path, 80) + ": " + std::strerror(errno);
        return false;
    }
    if (!script.parse(file, error)) {
        error = quotedInput(path, 80) + ": " + error;
        return false;
    }
    return true;
}

// How long the end waits for values on their way: less when a signal asked
// for the end, which must come within a second.
std::chrono::milliseconds exitWait() {
    return QuitSignal::requested() ? SettingsStore::kQuitWait : SettingsStore::kExitWait;
}

} // namespace

int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication,
                 std::istream& in, std::ostream& out, std::ostream& err,
                 const SimProgram& program) {
    auto fail = [&](int status, const std::string& message) {
        err << "kuri-sim: " << message << '\n';
        return status;
    };

    SimOptions options;
    std::string message;
    if (auto status = parseSimOptions(argc, argv, options, message, program)) {
        if (*status == 0) {
            out << message;
            return 0;
        }
        return fail(*status, message);
    }
    SimScript script;
    if (!readScript(options.script, in, script, message)) return fail(2, message);

    TemporaryStore store;
    if (options.store.empty()) {
        if (!store.create(message)) return fail(2, message);
        options.store = store.path();
    }

    // One game on a store at a time, as for kuri: before the store is opened.
    InstanceLock lock;
    switch (lock.acquire(options.store, message)) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::HeldByAnother:
        return fail(1, message);
    case InstanceLock::Result::Unavailable:
        err << "kuri-sim: " << message << "; a second game on this store would go unnoticed\n";
        break;
    }

    SimDriver driver(std::move(options));
    if (!driver.open(message)) return fail(2, message);
    std::unique_ptr<Application> app = makeApplication ? makeApplication(driver) : nullptr;
    SimResult result;
    if (!app)
        result = {1, "no application to run"};
    else if (!driver.launch(*app, message))
        result = {1, "launch: " + message};
    else
        result = driver.run(script);
    // Every value the run wrote must be kept: one that never was fails it.
    std::vector<std::string> unsaved;
    bool saved = SettingsStore::flushShared(exitWait(), unsaved);
    std::string unwritten;
    bool written = driver.finish(&unwritten);
    app.reset();
    // What the screens wrote as they ended (a second wait only for those).
    saved = SettingsStore::flushShared(
        saved ? SettingsStore::kExitWait : std::chrono::milliseconds(0), unsaved);
    SettingsStore::closeShared();
    if (!saved) {
        err << "kuri-sim: settings: " << SettingsStore::describeUnsaved(unsaved) << '\n';
    }
    if (result.status != 0) return fail(result.status, result.message);
    // What was asked for must be on disk: a lost trace or record is a failed run.
    if (!written) return fail(1, unwritten);
    return saved ? 0 : 1;
}

int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication,
                 const SimProgram& program) {
    return runSimulator(argc, argv, makeApplication, std::cin, std::cout, std::cerr, program);
}

} // namespace engine::headless
