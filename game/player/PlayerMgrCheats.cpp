// PlayerMgr: the developer toggles and factors of the record, and unlocking every stage.

#include "game/player/PlayerMgr.h"

#include "game/config/StageMgr.h"

namespace Tarnwood {

bool PlayerMgr::PM_EnableInfiniteBullet() const
{
    return Record().pm_enableInfiniteBullet;
}

bool PlayerMgr::PM_EnableLockHP() const
{
    return Record().pm_enableLockHP;
}

float PlayerMgr::PM_ZombieNumMulti() const
{
    return Record().pm_zombieNumMulti;
}

float PlayerMgr::PM_ZomebieCreateCDMulti() const
{
    return Record().pm_zombieCreateCDMulti;
}

bool PlayerMgr::PM_CloseUI() const
{
    return Record().pm_closeUI;
}

bool PlayerMgr::PM_SetEnableInfiniteBullet()
{
    Player& p = Record();
    p.pm_enableInfiniteBullet = !p.pm_enableInfiniteBullet;
    return p.pm_enableInfiniteBullet;
}

bool PlayerMgr::PM_SetEnableLockHP()
{
    Player& p = Record();
    p.pm_enableLockHP = !p.pm_enableLockHP;
    return p.pm_enableLockHP;
}

bool PlayerMgr::PM_SetCloseUI()
{
    Player& p = Record();
    p.pm_closeUI = !p.pm_closeUI;
    return p.pm_closeUI;
}

float PlayerMgr::PM_SetZombieNumMulti(float value)
{
    Record().pm_zombieNumMulti = value;
    return value;
}

float PlayerMgr::PM_SetZomebieCreateCDMulti(float value)
{
    Record().pm_zombieCreateCDMulti = value;
    return value;
}

void PlayerMgr::PM_UnlockAllStage()
{
    Player& p = Record();
    const int count = StageMgr::Instance().GetMaxStageCount();
    if (p.currentStageNum < count) {
        p.currentStageNum = count;
    }
    InitCurrentStageData();
}

} // namespace Tarnwood
