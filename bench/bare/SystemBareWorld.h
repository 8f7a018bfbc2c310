#pragma once

#include <string>

namespace kuri::bench {

/// The bare play world (BarePlayWorld) on the system's shared Box2D: the
/// module bare_world_module built against it, loaded with its own symbols
/// kept local, so it runs beside a program on the project's Box2D.
class SystemBareWorld {
public:
    /// Loads the module at `path` and makes a world of `quads` quads a frame.
    SystemBareWorld(const std::string& path, int quads);
    ~SystemBareWorld();
    SystemBareWorld(const SystemBareWorld&) = delete;
    SystemBareWorld& operator=(const SystemBareWorld&) = delete;

    /// False (with `error()` saying why) when the module could not be loaded.
    bool loaded() const { return world_ != nullptr; }
    const std::string& error() const { return error_; }

    /// As BarePlayWorld's.
    void addFlyingBody(float x, float y, float angle, float vx, float vy, float spin);
    void frame();
    float profiledStepMs() const;

private:
    void* module_ = nullptr;
    void* world_ = nullptr;
    void (*add_)(void*, const float*) = nullptr;
    void (*frame_)(void*) = nullptr;
    float (*profiled_)(void*) = nullptr;
    void (*destroy_)(void*) = nullptr;
    std::string error_;
};

} // namespace kuri::bench
