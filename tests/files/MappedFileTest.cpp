#include "engine/files/MappedFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path scratch(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("kuri-mapped-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

} // namespace

// A mapped file reads back its bytes, and stays readable after the object
// that mapped it is moved.
TEST(MappedFileTest, MapsTheFilesBytes) {
    const fs::path path = scratch("font.bin");
    const std::string bytes("glyphs\0and more", 15);
    std::ofstream(path, std::ios::binary) << bytes;

    engine::MappedFile mapped(path.string());
    ASSERT_EQ(mapped.size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.data()), mapped.size()), bytes);

    engine::MappedFile moved = std::move(mapped);
    EXPECT_TRUE(mapped.empty());
    ASSERT_EQ(moved.size(), bytes.size());
    EXPECT_EQ(moved.data()[7], 'a');
    fs::remove_all(path.parent_path());
}

// What cannot be mapped is empty, not an error later.
TEST(MappedFileTest, NothingToMapIsEmpty) {
    const fs::path empty = scratch("empty.bin");
    std::ofstream(empty).flush();
    for (const fs::path& path : {scratch("missing.bin"), empty, empty.parent_path()}) {
        SCOPED_TRACE(path.string());
        engine::MappedFile mapped(path.string());
        EXPECT_TRUE(mapped.empty());
        EXPECT_EQ(mapped.data(), nullptr);
    }
    fs::remove_all(empty.parent_path());
}
