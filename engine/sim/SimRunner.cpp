#include "engine/sim/SimRunner.h"

#include "engine/platform/Application.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            ::unlink((path_ + suffix).c_str());
    }

    bool create(std::string& error) {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/kuri-sim-store-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd < 0) {
            error = "cannot create a temporary store (" + pattern + "): " + std::strerror(errno);
            return false;
        }
        ::close(fd);
        path_ = name.data();
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool readScript(const std::string& path, std::istream& in, SimScript& script, std::string& error) {
    if (path.empty()) return true;
    if (path == "-") return script.parse(in, error);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!script.parse(file, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace

int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication,
                 std::istream& in, std::ostream& out, std::ostream& err) {
    auto fail = [&](int status, const std::string& message) {
        err << "kuri-sim: " << message << '\n';
        return status;
    };

    SimOptions options;
    std::string message;
    if (auto status = parseSimOptions(argc, argv, options, message)) {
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
    driver.finish();
    app.reset();
    if (result.status != 0) return fail(result.status, result.message);
    return 0;
}

int runSimulator(int argc, const char* const* argv, const ApplicationFactory& makeApplication) {
    return runSimulator(argc, argv, makeApplication, std::cin, std::cout, std::cerr);
}

} // namespace engine::headless
