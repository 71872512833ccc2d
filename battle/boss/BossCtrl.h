#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Tarnwood {

class CloseBoss;
struct BossStageConfig;

/// The battle's boss operations for the game flow.
class BossCtrl : public Singleton<BossCtrl>
{
public:
    /// Raises event 37: the scene's creator of the current stage makes its boss. On a boss stage where no boss
    /// exists afterwards, the battle cannot be played: it is logged and left on the next frame.
    void CreateBoss();
    /// The boss row of the current stage, or null.
    std::shared_ptr<const BossStageConfig> GetCurrentBossConfig() const;
    /// The boss of the current battle, or null.
    CloseBoss* CurrentBoss() const;
    /// Set by the creator that made the boss (null when it gives it back).
    void SetCurrentBoss(CloseBoss* boss);

private:
    friend class Singleton<BossCtrl>;
    BossCtrl() = default;

    engine::Ref<CloseBoss> _currentBoss;
};

} // namespace Tarnwood
