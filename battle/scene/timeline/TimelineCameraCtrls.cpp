/*
 * Steers the camera roots of scripted bow, pistol and sniper sequences. Each controller holds an
 * array of targets and a cursor: SetTarget moves on to the next entry through NextEntry, Update
 * turns the root towards it through FollowTarget, and DisposeTarget lets the root rest. The
 * sequence therefore has to call SetTarget in the order of the array, since nothing here rewinds a
 * cursor. The bow controller also animates its crosshair and aims a second part along its own
 * array, and the sniper controller adds a recoil tween on the same root that it follows with.
 */
#include "battle/scene/timeline/TimelineCameraCtrls.h"

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <string>

namespace Tarnwood::Timeline {

namespace {

const auto kBow =
    engine::RegisterComponent<BowCameraCtrl_Timeline, engine::Behaviour>("Tarnwood.Timeline.BowCameraCtrl_Timeline")
        .Method("SetTarget", &BowCameraCtrl_Timeline::SetTarget)
        .Method("DisposeTarget", &BowCameraCtrl_Timeline::DisposeTarget)
        .Method("StartResetCam", &BowCameraCtrl_Timeline::StartResetCam)
        .Method("StopResetCam", &BowCameraCtrl_Timeline::StopResetCam)
        .Method("ScaleOut", &BowCameraCtrl_Timeline::ScaleOut)
        .Method("ScaleIn", &BowCameraCtrl_Timeline::ScaleIn)
        .Method("SetArchorDir", &BowCameraCtrl_Timeline::SetArchorDir);
const auto kPistol = engine::RegisterComponent<PistolCameraCtrl_Timeline, engine::Behaviour>(
                         "Tarnwood.Timeline.PistolCameraCtrl_Timeline")
                         .Method("SetTarget", &PistolCameraCtrl_Timeline::SetTarget)
                         .Method("DisposeTarget", &PistolCameraCtrl_Timeline::DisposeTarget);
const auto kSnipe =
    engine::RegisterComponent<SnipeCameraCtrl_Timeline, engine::Behaviour>("Tarnwood.Timeline.SnipeCameraCtrl_Timeline")
        .Method("SetTarget", &SnipeCameraCtrl_Timeline::SetTarget)
        .Method("DisposeTarget", &SnipeCameraCtrl_Timeline::DisposeTarget)
        .Method("PlayShootAnim", &SnipeCameraCtrl_Timeline::PlayShootAnim)
        .Method("PlayShootAnim_1", &SnipeCameraCtrl_Timeline::PlayShootAnim_1);

// Shares of the remaining turn taken on each Update, with no time factor. At 0.08 about 0.92^10 =
// 43% of a small turn is left after ten frames; at 0.1 it is about 35%.
constexpr float kBowFollow = 0.08f;
constexpr float kPistolFollow = 0.1f;
constexpr float kSnipeFollow = 0.08f;

// Gives a unit vector, or exactly zero when the points are no more than `epsilon` apart. Callers
// compare with zero to avoid building a rotation from no direction.
engine::Vector3 UnitTowards(const engine::Vector3& from, const engine::Vector3& to, float epsilon)
{
    const engine::Vector3 d = to - from;
    const float length = d.Magnitude();
    return length > epsilon ? d / length : engine::Vector3::zero;
}

} // namespace

void FollowTarget(engine::Transform* root, const engine::Transform* target, float factor)
{
    if (root == nullptr || target == nullptr) {
        return;
    }
    const engine::Vector3 d = UnitTowards(root->Position(), target->Position(), 1e-5f);
    if (d == engine::Vector3::zero) {
        return;
    }
    const engine::Quaternion look = engine::Quaternion::LookRotation(d, engine::Vector3::up);
    // Blends from the current rotation each time, so the turn starts fast and slows as it nears
    // the target, and a moving target is tracked.
    root->SetRotation(engine::Quaternion::Lerp(root->Rotation(), look, factor));
}

engine::Transform* NextEntry(const std::vector<engine::Ref<engine::Transform>>& array, int& index, bool& logged,
                             const char* what)
{
    // `index` stays at the array's size once the end is reached, so later calls come back here
    // too; `logged` belongs to the caller and keeps the error to one line.
    if (index >= static_cast<int>(array.size())) {
        if (!logged) {
            logged = true;
            engine::Log::Error(std::string("A sequence asked for more ") + what + " than its controller has (" +
                               std::to_string(array.size()) + ").");
        }
        return nullptr;
    }
    // The cursor advances even when the entry itself is empty. Such an entry also returns null,
    // but without a log.
    return array[static_cast<size_t>(index++)].Get();
}

// --- BowCameraCtrl_Timeline ---

void BowCameraCtrl_Timeline::Update()
{
    FollowTarget(_thirdCamRoot.Get(), _target.Get(), kBowFollow);
}

void BowCameraCtrl_Timeline::SetTarget()
{
    // Past the end of the array this stores null, which stops the follow just as DisposeTarget
    // does.
    _target = NextEntry(_targetArray, _currentTargetIndex, _targetLogged, "targets");
}

void BowCameraCtrl_Timeline::DisposeTarget()
{
    // The cursor is left alone: after entry 0 is disposed of, the next SetTarget picks entry 1.
    _target = nullptr;
}

void BowCameraCtrl_Timeline::StartResetCam()
{
    _resetCam = true;
    if (engine::Transform* root = _thirdCamRoot.Get()) {
        // Snaps to the parent's orientation at once, without a tween. A target that is still set
        // goes on turning the root from there in the next Update.
        root->SetLocalEulerAngles(engine::Vector3::zero);
    }
}

void BowCameraCtrl_Timeline::StopResetCam()
{
    _resetCam = false;
}

void BowCameraCtrl_Timeline::ScaleOut()
{
    for (const auto& image : _crosshairImgs) {
        if (engine::Image* i = image.Get()) {
            i->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    if (engine::Transform* crosshair = _crosshair.Get()) {
        // The colour changes at once while the scale takes `_scaleOutTime`. The goal is an
        // absolute scale, so repeated calls don't add up.
        engine::tween::Scale(crosshair, 1.0f, _scaleOutTime);
    }
}

void BowCameraCtrl_Timeline::ScaleIn()
{
    for (const auto& image : _crosshairImgs) {
        if (engine::Image* i = image.Get()) {
            i->SetColor(_aimedColor);
        }
    }
    if (engine::Transform* crosshair = _crosshair.Get()) {
        // With the default values the crosshair goes to 0.8 in 0.2 s; ScaleOut brings it back to
        // 1.
        engine::tween::Scale(crosshair, _scaleInValue, _scaleInTime);
    }
}

void BowCameraCtrl_Timeline::SetArchorDir()
{
    // Uses its own cursor and log flag, so anchor points and camera targets advance independently.
    // The entry is taken before `_archor` is checked, so a call uses one up even when there is
    // nothing to turn.
    engine::Transform* point = NextEntry(_targetArchorPosArray, _currentArchorIndex, _archorLogged, "anchor points");
    engine::Transform* archor = _archor.Get();
    if (point == nullptr || archor == nullptr) {
        return;
    }
    const engine::Vector3 d = UnitTowards(archor->Position(), point->Position(), 1e-5f);
    if (d != engine::Vector3::zero) {
        // Turns in a single step, unlike the camera root's gradual follow.
        archor->SetForward(d);
    }
}

// --- PistolCameraCtrl_Timeline ---

void PistolCameraCtrl_Timeline::Update()
{
    FollowTarget(_thirdCamRoot.Get(), _target.Get(), kPistolFollow);
}

void PistolCameraCtrl_Timeline::SetTarget()
{
    _target = NextEntry(_targetArray, _currentTargetIndex, _targetLogged, "targets");
}

void PistolCameraCtrl_Timeline::DisposeTarget()
{
    _target = nullptr;
}

// --- SnipeCameraCtrl_Timeline ---

void SnipeCameraCtrl_Timeline::Update()
{
    FollowTarget(_aimCamRoot.Get(), _target.Get(), kSnipeFollow);
}

void SnipeCameraCtrl_Timeline::SetTarget()
{
    _target = NextEntry(_targetArray, _currentIndex, _targetLogged, "targets");
}

void SnipeCameraCtrl_Timeline::DisposeTarget()
{
    _target = nullptr;
}

void SnipeCameraCtrl_Timeline::PlayShootAnim()
{
    Kick(_shootAngle, _animTime);
}

void SnipeCameraCtrl_Timeline::PlayShootAnim_1()
{
    Kick(_shootAngle_1, _animTime_1);
}

void SnipeCameraCtrl_Timeline::Kick(float angle, float time)
{
    engine::Transform* root = _aimCamRoot.Get();
    engine::Transform* role = _roleTrans.Get();
    if (root == nullptr || role == nullptr) {
        return;
    }
    // Taken before the tween starts, because it is the rotation the second half returns to.
    const engine::Quaternion r0 = root->Rotation();
    // Rotates the root's forward about the role's right axis, negated so that a positive angle
    // kicks upwards. The axis comes from the role, not from the scope's root.
    const engine::Vector3 turned = engine::Quaternion::AngleAxis(angle, -role->Right()) * root->Forward();
    // Rebuilt from the direction with world up, so the raised pose has no roll; the return to `r0`
    // restores whatever roll the root had.
    const engine::Quaternion r1 = engine::Quaternion::LookRotation(turned, engine::Vector3::up);
    // `time` is the length of each half: the default 0.2 gives 0.4 s for the whole kick.
    engine::tween::Sequence::Create()
        .Append(engine::tween::RotateQuaternion(root, r1, time))
        .Append(engine::tween::RotateQuaternion(root, r0, time));
}

} // namespace Tarnwood::Timeline
