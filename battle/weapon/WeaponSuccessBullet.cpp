#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/view/camera/CameraMgr.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/weapon/DamageRule.h"
#include "battle/weapon/DamageTarget.h"
#include "battle/weapon/LastBullet.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/config/rows/WeaponUpgradeConfig.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/audio/AudioCtrl.h"

namespace Tarnwood {

namespace {

constexpr float kSuccessRayDistance = 1000.0f;
constexpr float kSuccessHitForce = 30.0f;

} // namespace

bool Weapon::CreateSuccessBullet()
{
    GameCtrl& game = GameCtrl::Instance();
    const bool bossStage = game.GameModel().CurrentStageType == StageType::Boss;
    if (!bossStage && !(_enableShowSuceesBullet && LastBulletCtrl::Instance().IsLastEnemy())) {
        return false;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || _config == nullptr || _upgradeConfig == nullptr) {
        return false;
    }
    engine::Transform* eye = camera->GetTransform();
    engine::RaycastHit hit;
    const int mask = engine::LayerMask::GetMask({Layers::DieEnemy});
    if (!engine::Physics::Raycast(eye->Position(), eye->Forward(), hit, kSuccessRayDistance, mask)) {
        return false;
    }
    AnimatorBoneData* bone = DamageTarget::BoneOf(hit.collider.Get());
    DamageTarget* target = DamageTarget::Above(bone);
    if (bone == nullptr || target == nullptr) {
        return false;
    }
    // On a boss stage only the boss gets the sequence.
    if (bossStage && !target->IsBoss()) {
        return false;
    }
    const float damage = _upgradeConfig->damageGameNum;
    const float multi = DamageRule::RollMulti(_upgradeConfig->cri, _config->criDamageMulti);
    if (target->TargetHealth() > multi * damage) {
        return false;
    }

    engine::Transform* muzzle = _shootPos.Get() != nullptr ? _shootPos.Get() : GetTransform();
    const engine::Ref<Weapon> weapon(this);
    const engine::Ref<DamageTarget> victim(target);
    const engine::Ref<AnimatorBoneData> struck(bone);
    const engine::Vector3 hitPoint = hit.point;
    const engine::Vector3 force = GetTransform()->Forward() * kSuccessHitForce;
    const auto& constants = ConstantMgr::Config();
    const float dieShowTime = constants != nullptr ? constants->successBullet_enemyDieShowTime : 1.5f;
    const float endTimeScale = constants != nullptr ? constants->successBullet_endTimeScale : 0.05f;
    LastBullet* bullet = LastBulletCtrl::Instance().Create(
        muzzle->Position(), hitPoint,
        [weapon, victim, struck, hitPoint, force, damage, multi, dieShowTime, endTimeScale] {
            GameCtrl::Instance().SetTimeScale(endTimeScale);
            if (CameraMgr* rig = CameraMgr::Instance()) {
                rig->SwitchCam(GameCameraType::EnemyView, {}, 0.0f);
            }
            if (DamageTarget* t = victim.Get()) {
                t->Hit(damage, multi, DamageSource::Bullet, struck.Get(), hitPoint, force);
            }
            AudioCtrl::Instance().PlayMultipleSound(GameAudio::bulletHit, false, 1.0f);
            ArcadeFramework::Extension::StartTimer(
                weapon.Get(), dieShowTime, 1, {},
                [weapon, victim] {
                    DamageTarget* t = victim.Get();
                    const bool died = t == nullptr || t->TargetHealth() <= 0.0f;
                    if (Weapon* w = weapon.Get()) {
                        w->EndSuccessBullet(died);
                    } else {
                        GameCtrl& g = GameCtrl::Instance();
                        g.SetTimeScale(1.0f);
                        g.SetSuccessBulletAnim(false);
                        if (died) {
                            g.GameSuccess();
                        }
                    }
                    if (!died && t != nullptr) {
                        t->ResumeMove();
                    }
                },
                true);
        });
    if (bullet == nullptr) {
        return false;
    }

    // The review camera stands back from the target (for the boss, from its chest and further back, so that the
    // giant shows whole rather than its ankles).
    engine::Transform* reviewed = target->ReviewTarget();
    const engine::Vector3 targetPos = reviewed->Position();
    const engine::Vector3 forward = eye->Forward();
    const engine::Vector2 offset =
        constants != nullptr ? constants->successBullet_enemyDieCamOffset : engine::Vector2(2.5f, 1.2f);
    const float back = offset.x * target->ReviewScale();
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->SetEnemyReviewCam(reviewed, engine::Vector3(targetPos.x - back * forward.x, targetPos.y + offset.y,
                                                         targetPos.z - back * forward.z));
    }
    target->StopMove();
    game.SetTimeScale(constants != nullptr ? constants->successBullet_startTimeScale : 0.2f);
    game.SetSuccessBulletAnim(true);
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->Dispose();
        if (current == _normalCrossHair.Get()) {
            _normalCrossHair = nullptr;
            _normalShown = false;
        }
        if (current == _openMirrorCrossHair.Get()) {
            _openMirrorCrossHair = nullptr;
            _mirrorShown = false;
        }
        _currentCrossHair = nullptr;
    }
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_CreateSuccessBullet));
    return true;
}

void Weapon::EndSuccessBullet(bool targetDied)
{
    GameCtrl& game = GameCtrl::Instance();
    game.SetTimeScale(1.0f);
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->SwitchCam(GameCameraType::FirstPerson, {}, 0.0f);
    }
    game.SetSuccessBulletAnim(false);
    if (targetDied) {
        game.GameSuccess();
        return;
    }
    // The target lived (the prediction ignores the body-part factor): the battle goes on.
    MirrorMode = Tarnwood::MirrorMode::None;
    ShowNormalCrossHair({}, {});
}

} // namespace Tarnwood
