#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

/// Owning handle over a Ref-counted object: holds one reference while it
/// points at the object.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Takes an additional reference to `p`.
    explicit RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U> RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    /// Wraps an object whose creation reference the caller hands over
    /// (no additional retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    /// Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// Allocates a Ref object and hands its creation reference over.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

/// Observer that can tell whether its object is gone. Use it for anything a
/// delayed callback reaches besides its own node and that node's ancestors.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p), alive_(p ? p->aliveFlag() : nullptr) {}
    /// The object, or nullptr once it has been destroyed.
    T* get() const { return alive_ && *alive_ ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
