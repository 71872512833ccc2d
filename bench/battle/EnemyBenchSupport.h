#pragma once

// The end of a battle benchmark that fought enemies: the enemies, their directions and the player are disposed and
// their singletons released before the runtime goes. Include it after BattleBenchSupport.h, in one source file only.

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/player/PlayerCtrl.h"
#include "core/base/Singleton.h"
#include "game/config/EnemyMgr.h"

#include "bench/battle/BattleBenchSupport.h"

namespace battlebench {

inline void EndEnemyRun(std::unique_ptr<engine::Runtime>& runtime, const std::filesystem::path& dataDir)
{
    using namespace Tarnwood;
    EnemyCtrl::Instance().Dispose();
    AIDirectionCtrl::Instance().Dispose();
    PlayerCtrl::Instance().Dispose();
    Singleton<EnemyCtrl>::Release();
    Singleton<AIDirectionCtrl>::Release();
    Singleton<EnemyMgr>::Release();
    EndRun(runtime, dataDir);
}

} // namespace battlebench
