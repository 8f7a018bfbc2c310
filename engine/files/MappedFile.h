#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// A file mapped read-only into memory: its pages are read in only as they
/// are touched, and they are the file's own (clean, given back under memory
/// pressure), so a large file costs only what is used of it. Any thread may
/// read the bytes; the mapping lives as long as the object.
class MappedFile {
public:
    MappedFile() = default;
    /// Maps `path`; empty() when it cannot be opened, is empty or is not a
    /// regular file.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    void unmap();

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace engine
