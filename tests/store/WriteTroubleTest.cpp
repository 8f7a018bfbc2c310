// Writes that cannot reach the disk for a while: a disk that fills and
// empties again, another process holding the file. Nothing written may be
// lost, the frame loop never waits for the disk, and the player is told
// once.
#include "StoreFiles.h"
#include "StoreTrouble.h"
#include "engine/settings/SettingsStore.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using engine::SettingsStore;
using engine::SettingsWrites;

namespace {

std::string writesName(const ::testing::TestParamInfo<SettingsWrites>& info) {
    return info.param == SettingsWrites::OnFrames ? "OnFrames" : "OnThread";
}

// One frame of the game: the store's turn, then the rest of a 1/60 s frame.
bool frame(SettingsStore& store) {
    bool tell = store.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    return tell;
}

// Runs `body` in a child process (a full disk or a file-size limit must not
// reach the test program); its failures come back as text.
std::string inChild(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string failure = body();
        (void)!::write(out[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        text = "the child ended with status " + std::to_string(status);
    return text;
}

constexpr const char* kNoWay = "no way: ";

class WriteTrouble : public ::testing::TestWithParam<SettingsWrites> {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    // Plays a disk filling and emptying again under a store; what went wrong.
    std::string fillAndEmpty(FillingDisk::Way way);
    TempDir dir_;
};

} // namespace

TEST_P(WriteTrouble, ADiskThatFillsLosesNothingAndSaysSoOnce) {
    for (auto way : {FillingDisk::Way::Tmpfs, FillingDisk::Way::FileSizeLimit}) {
        const bool tmpfs = way == FillingDisk::Way::Tmpfs;
        SCOPED_TRACE(tmpfs ? "a small tmpfs" : "a file-size limit");
        std::string failure = fillAndEmpty(way);
        // Mounting needs rights that CI may not give; the limit always works.
        if (tmpfs && failure.starts_with(kNoWay)) {
            std::printf("(%s)\n", failure.c_str());
            continue;
        }
        EXPECT_EQ(failure, "");
    }
}

std::string WriteTrouble::fillAndEmpty(FillingDisk::Way way) {
    const std::string storeDir = dir_ / (way == FillingDisk::Way::Tmpfs ? "tmpfs" : "limited");
    std::filesystem::create_directories(storeDir);
    const std::string path = storeDir + "/settings.sqlite";
    const SettingsWrites writes = GetParam();
    return inChild([&]() -> std::string {
        FillingDisk disk;
        std::string why;
        if (!disk.prepare(storeDir, way, why)) return kNoWay + why;
        std::vector<std::string> durable;
        {
            SettingsStore store(path, writes);
            if (!store.isPersistent()) return "no store on the disk";
            store.setDurableListener([&](std::string_view key, engine::SettingType, int32_t) {
                durable.emplace_back(key);
            });
            store.setInt("best_self_price", 46350);
            if (!store.flush(std::chrono::seconds(5))) return "the first write was not kept";
            if (!disk.fill()) return "the disk did not fill";

            // The game goes on writing; nothing reaches the disk.
            int told = 0;
            for (int price = 46351; price <= 46400; ++price) {
                store.setInt("best_self_price", price);
                store.setInt("has_collection_3", price - 46350);
                told += frame(store);
            }
            for (int i = 0; i < 30; ++i)
                told += frame(store);
            if (told != 1) return "told " + std::to_string(told) + " times, not once";
            if (store.getInt("best_self_price", 0) != 46400) return "memory lost the value";
            if (store.unsavedKeys().size() != 2) return "the two keys are not unsaved";
            if (durable.size() != 1) return "a value was reported durable on a full disk";
            if (store.flush(std::chrono::milliseconds(100))) return "a flush on a full disk passed";

            // Room again: the latest values are written without being asked again.
            if (!disk.empty()) return "the disk did not empty";
            for (int i = 0; i < 200 && !store.unsavedKeys().empty(); ++i)
                told += frame(store);
            if (!store.unsavedKeys().empty()) return "still unsaved once the disk had room";
            if (told != 1) return "told again";
        }
        SettingsStore again(path);
        if (again.getInt("best_self_price", 0) != 46400)
            return "the store holds " + std::to_string(again.getInt("best_self_price", 0));
        if (again.getInt("has_collection_3", 0) != 50) return "has_collection_3 was lost";
        return {};
    });
}

TEST_P(WriteTrouble, AnotherProcessHoldingTheFileNeitherStopsTheGameNorLosesAValue) {
    const std::string path = dir_ / "settings.sqlite";
    SettingsStore store(path, GetParam());
    ASSERT_TRUE(store.isPersistent());
    store.setInt("best_self_price", 1);
    ASSERT_TRUE(store.flush(std::chrono::seconds(5)));

    LockHolder holder(path);
    ASSERT_TRUE(holder.hold());
    // The holder lets go only when told: a store that waited for it would
    // never come back from these calls before the holder gave up.
    store.setInt("has_ura_collection_4", 1);
    int told = 0;
    for (int i = 0; i < 600 && told == 0; ++i)
        told += frame(store);
    EXPECT_EQ(told, 1) << "a failed write is told";
    EXPECT_EQ(store.unsavedKeys(), std::vector<std::string>{"has_ura_collection_4"});
    for (int i = 0; i < 20; ++i)
        told += frame(store);
    holder.release();
    EXPECT_EQ(holder.wait(), 0) << "the holder gave up: the store waited for it";

    EXPECT_TRUE(store.flush(std::chrono::seconds(5)));
    EXPECT_TRUE(store.unsavedKeys().empty());
    EXPECT_EQ(told, 1) << "told once";
    SettingsStore again(path);
    EXPECT_EQ(again.getInt("has_ura_collection_4", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteTrouble,
                         ::testing::Values(SettingsWrites::OnFrames, SettingsWrites::OnThread),
                         writesName);
