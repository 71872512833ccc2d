#pragma once

#include "engine/scene/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

/// The camera rig's shared state, a runtime service: the enabled virtual cameras (candidates to be shown) and
/// brains. In FramePhase::CameraBrain, after LateUpdate and before Render, it updates every enabled virtual
/// camera once, then lets each brain pick and blend.
///
/// Work that places things from the cameras' final pose of the frame (a screen mark over a world point) runs in the
/// same phase after the rig: `runtime.AddSystem(FramePhase::CameraBrain, fn, CameraSystem::kAfterCameraOrder)`. The
/// UI lays out and draws in FramePhase::Render, after that.
class CameraSystem
{
public:
    /// The order of the rig's update among the CameraBrain phase's systems.
    static constexpr int kUpdateOrder = 0;
    /// An order of the CameraBrain phase that runs after the rig has moved every camera.
    static constexpr int kAfterCameraOrder = 1000;

    CameraSystem();
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    /// The system of the current runtime, made on first use.
    static CameraSystem& Current();
    /// The system of the current runtime, or null when there is none yet.
    static CameraSystem* TryCurrent();

    /// The enabled camera of highest priority (of equals, the one activated last), or null.
    VirtualCamera* HighestPriority() const;
    /// Every enabled virtual camera, in activation order.
    std::vector<VirtualCamera*> Cameras() const;
    /// The first enabled virtual camera whose object has this name, or null.
    VirtualCamera* FindCamera(std::string_view name) const;
    /// Every enabled brain.
    std::vector<CameraBrain*> Brains() const;
    /// Whether some brain shows `camera` now, alone or in a blend.
    bool IsLive(const VirtualCamera* camera) const;

    /// Runs the camera phase of one frame (the runtime calls it).
    void Tick();

    // --- used by the components ---
    uint64_t NextActivationOrder() { return ++activations_; }
    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    void Add(CameraBrain* brain);
    void Remove(CameraBrain* brain);

private:
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    uint64_t activations_ = 0;
    int systemId_ = -1;
};

} // namespace engine
