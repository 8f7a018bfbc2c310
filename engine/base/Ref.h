#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Intrusive reference count. Objects start with a count of one, owned by
/// whoever created them; factories hand that reference over as a RefPtr.
/// The object deletes itself when the count drops to zero.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object is deleted when none remain.
    void release();
    uint32_t referenceCount() const { return count_; }

    /// Number of Ref objects alive in the process (tests use it to prove that
    /// nothing leaks across a scene change).
    static int64_t liveCount();

    /// A flag shared with weak handles; set to false when the object dies.
    std::shared_ptr<bool> aliveFlag();

protected:
    Ref();
    virtual ~Ref();

private:
    uint32_t count_ = 1;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
