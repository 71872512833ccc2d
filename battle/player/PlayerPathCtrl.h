#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class PlayerPathNodes;

/// The older path controller over a PlayerPathNodes: Init collects it (event 28) and the queries forward to it.
/// The battle uses PlayerCtrl instead.
class PlayerPathCtrl : public Singleton<PlayerPathCtrl>
{
public:
    /// Raises event 28, so that the scene's path registers.
    void Init() override;
    /// Keeps the path.
    void RegisterPath(PlayerPathNodes* path);
    /// The path's next node (null without a path or past its end).
    engine::Transform* UseNode();
    /// Whether the path's cursor is on its first node (false without a path).
    bool IsFirstNode() const;
    /// Whether the path's cursor is on its last node (false without a path).
    bool IsEndNode() const;
    /// Nothing to release.
    void Dispose() {}

    /// The registered path, or null.
    PlayerPathNodes* Path() const;

private:
    friend class Singleton<PlayerPathCtrl>;
    PlayerPathCtrl() = default;

    engine::Ref<PlayerPathNodes> _path;
};

} // namespace Tarnwood
