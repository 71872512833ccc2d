#include "engine/camera/CameraSystem.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Runtime.h"

#include <algorithm>

namespace engine {

CameraSystem::CameraSystem()
{
    if (Runtime* runtime = Runtime::TryCurrent()) {
        systemId_ = runtime->AddSystem(
            FramePhase::CameraBrain, [this] { Tick(); }, kUpdateOrder);
    }
}

CameraSystem::~CameraSystem()
{
    if (Runtime* runtime = Runtime::TryCurrent(); runtime && systemId_ >= 0) {
        runtime->RemoveSystem(systemId_);
    }
}

CameraSystem& CameraSystem::Current()
{
    return *Runtime::Current().GetOrAddService<CameraSystem>();
}

CameraSystem* CameraSystem::TryCurrent()
{
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Service<CameraSystem>() : nullptr;
}

VirtualCamera* CameraSystem::HighestPriority() const
{
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras_) {
        VirtualCamera* c = ref.Get();
        if (!c) {
            continue;
        }
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationOrder() > best->ActivationOrder())) {
            best = c;
        }
    }
    return best;
}

std::vector<VirtualCamera*> CameraSystem::Cameras() const
{
    std::vector<VirtualCamera*> out;
    out.reserve(cameras_.size());
    for (const Ref<VirtualCamera>& ref : cameras_) {
        if (VirtualCamera* c = ref.Get()) {
            out.push_back(c);
        }
    }
    return out;
}

VirtualCamera* CameraSystem::FindCamera(std::string_view name) const
{
    for (const Ref<VirtualCamera>& ref : cameras_) {
        if (VirtualCamera* c = ref.Get(); c && c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

std::vector<CameraBrain*> CameraSystem::Brains() const
{
    std::vector<CameraBrain*> out;
    for (const Ref<CameraBrain>& ref : brains_) {
        if (CameraBrain* b = ref.Get()) {
            out.push_back(b);
        }
    }
    return out;
}

bool CameraSystem::IsLive(const VirtualCamera* camera) const
{
    if (!camera) {
        return false;
    }
    for (const Ref<CameraBrain>& ref : brains_) {
        if (CameraBrain* b = ref.Get(); b && b->IsLive(camera)) {
            return true;
        }
    }
    return false;
}

void CameraSystem::Tick()
{
    // Snapshots: a camera or brain may be enabled, disabled or destroyed by what runs below (a blend's end, an
    // exception's handler), and the lists must not change under the loop.
    std::vector<CameraBrain*> brains = Brains();
    if (brains.empty()) {
        return;
    }
    std::vector<Ref<VirtualCamera>> cameras = cameras_;
    for (CameraBrain* brain : brains) {
        Ref<CameraBrain> keep(brain);
        float dt = brain->DeltaTime();
        for (const Ref<VirtualCamera>& ref : cameras) {
            if (VirtualCamera* c = ref.Get(); c && c->IsActiveAndEnabled()) {
                SafeCall([&] { c->UpdateCameraState(dt); });
            }
        }
        if (CameraBrain* b = keep.Get(); b && b->IsActiveAndEnabled()) {
            SafeCall([&] { b->ManualUpdate(dt); });
        }
    }
}

void CameraSystem::Add(VirtualCamera* camera)
{
    Remove(camera);
    cameras_.emplace_back(camera);
}

void CameraSystem::Remove(VirtualCamera* camera)
{
    std::erase_if(cameras_, [camera](const Ref<VirtualCamera>& r) { return !r || r.Get() == camera; });
}

void CameraSystem::Add(CameraBrain* brain)
{
    Remove(brain);
    brains_.emplace_back(brain);
}

void CameraSystem::Remove(CameraBrain* brain)
{
    std::erase_if(brains_, [brain](const Ref<CameraBrain>& r) { return !r || r.Get() == brain; });
}

} // namespace engine
