#include "core/containers/LineQueue.h"

#include "engine/base/Log.h"

namespace ArcadeFramework {

void LineQueue::Init()
{
    const engine::Transform* first = _posTrans1.Get();
    const engine::Transform* second = _posTrans2.Get();
    if (first == nullptr || second == nullptr) {
        engine::Log::Error("LineQueue.Init: a marker is missing; every place is the origin.");
        _origin = first != nullptr ? first->Position() : engine::Vector3::zero;
        _dir = engine::Vector3::zero;
        return;
    }
    _origin = first->Position();
    const engine::Vector3 delta = second->Position() - _origin;
    const float distance = delta.Magnitude();
    _dir = distance > 0.00001f ? delta / distance : engine::Vector3::zero;
}

engine::Vector3 LineQueue::GetPos(int index) const
{
    return _origin + _dir * _spacing * static_cast<float>(index);
}

} // namespace ArcadeFramework
