// Opens arbitrary bytes as a settings store file. Besides not crashing, the
// store must keep its promises on a file it may write: it is always usable
// afterwards (ours, repaired, or set aside and replaced), a value written
// then is there on reopening, and no temporary file is left behind.

#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A file that says it is our store of a newer version (application id and
// user_version in its header): the store leaves it alone.
bool claimsNewerStore(const uint8_t* data, size_t size) {
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
               static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
    };
    static constexpr char kMagic[] = "SQLite format 3";
    return size >= 72 && std::memcmp(data, kMagic, sizeof kMagic) == 0 && word(68) == 0x6B757269 &&
           static_cast<int32_t>(word(60)) > 1;
}

bool fileHolds(const std::string& path, const uint8_t* data, size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0;
}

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
    // A newer version's store may be left alone: its values then live in
    // memory, and the file stays as it was, byte for byte.
    if (!usable && claimsNewerStore(data, size)) {
        if (!kept || leftover || !fileHolds(path, data, size)) __builtin_trap();
        return 0;
    }
    if (!usable || !kept || !reopened || leftover) __builtin_trap();
    return 0;
}
