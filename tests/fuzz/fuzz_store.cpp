// Opens arbitrary bytes as a settings store file. Besides not crashing, the
// store must keep its promises on a file it may write: it is always usable
// afterwards (ours, repaired, or set aside and replaced), a value written
// then is there on reopening, and no temporary file is left behind.

#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// A folder of its own for the whole run, on a memory file system when there
// is one (each store commit syncs), removed at exit.
struct Folder {
    std::string path;
    Folder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kuri-fuzz-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void empty() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path, ec))
            std::filesystem::remove_all(e.path(), ec);
    }
};

// Keeps the store's notices (which go to standard error while the log is
// not echoed) off the fuzzer's output while it lives.
struct Quiet {
    int saved = ::dup(2);
    Quiet() {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~Quiet() {
        if (saved >= 0) {
            ::dup2(saved, 2);
            ::close(saved);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    static const bool quiet = [] {
        engine::setLogEcho(false);
        return true;
    }();
    (void)quiet;
    folder.empty();
    const std::string path = folder.path + "/settings.sqlite";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bool usable = false, kept = false, reopened = false, leftover = false;
    {
        Quiet silence;
        {
            engine::SettingsStore store(path);
            usable = store.isPersistent();
            (void)store.getInt("best_self_price", 0);
            (void)store.getBool("init", false);
            store.setInt("fuzz_written", 1234);
            kept = store.getInt("fuzz_written", 0) == 1234;
        }
        engine::SettingsStore again(path);
        reopened = again.isPersistent() && again.getInt("fuzz_written", 0) == 1234;
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.path, ec))
        leftover = leftover || e.path().filename().string().find(".new-") != std::string::npos;
    if (!usable || !kept || !reopened || leftover) __builtin_trap();
    return 0;
}
