#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Vector3.h"

#include <vector>

namespace Tarnwood {

/// The older enemy path: Init takes the world positions of the children of the scene object "EnemyPathNode", in
/// child order. Nothing reads them; the enemies walk their spawn nodes' paths.
class EnemyPathCtrl : public Singleton<EnemyPathCtrl>
{
public:
    /// Appends the positions of "EnemyPathNode"'s children (nothing when the scene has no such object).
    void Init() override;

    /// The positions taken.
    const std::vector<engine::Vector3>& AllNodes() const { return _allNodeList; }

private:
    friend class Singleton<EnemyPathCtrl>;
    EnemyPathCtrl() = default;

    std::vector<engine::Vector3> _allNodeList;
    std::vector<engine::Vector3> _tempNodeList;
};

} // namespace Tarnwood
