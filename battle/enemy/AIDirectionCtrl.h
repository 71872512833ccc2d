#pragma once

#include "core/base/Singleton.h"
#include "core/update/UpdateEvent.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tarnwood {

class AIDirectionModel;
class EnemyBase;

/// The off-screen arrows of the running wave: one AIDirectionModel per enemy of the wave, refreshed every frame by
/// a listener of the update manager once the camera rig has moved the camera (so each arrow matches the picture of
/// that frame while the view turns), sorted clockwise along the screen's edge from the top-left corner and pushed
/// apart where they would overlap. Arrows whose enemy died go back to the pool and leave the list. Main thread only.
class AIDirectionCtrl : public Singleton<AIDirectionCtrl>
{
public:
    /// At a wave's start: an arrow for every enemy of the wave, and the per-frame pass.
    void Init() override;
    /// An arrow for an enemy that joins a running wave.
    AIDirectionModel* CreateAIDirection(EnemyBase* enemy);
    /// Stops the pass and gives every arrow back to the pool.
    void Dispose();
    /// One pass: refresh, sort, push apart.
    void UpdatePass();

    /// The arrows, in creation order.
    std::vector<AIDirectionModel*> Models() const;
    /// Whether the per-frame pass runs.
    bool Running() const { return static_cast<bool>(_updater); }

private:
    friend class Singleton<AIDirectionCtrl>;
    AIDirectionCtrl() = default;

    std::vector<engine::Ref<AIDirectionModel>> _modelList;
    ArcadeFramework::UpdateEventHandle _updater;
    std::vector<AIDirectionModel*> _shown;
};

} // namespace Tarnwood
