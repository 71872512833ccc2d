#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace Tarnwood::Timeline {

/// The target follow of the scripted sequences' camera controllers: the root turns a fraction of the way towards the
/// look rotation at the target every frame (a normalised linear blend), while a target is set. A target at the root's
/// own position gives no direction: the root keeps its rotation.
void FollowTarget(engine::Transform* root, const engine::Transform* target, float factor);

/// The next entry of an array whose cursor only grows; null (logged once per controller) past its end.
engine::Transform* NextEntry(const std::vector<engine::Ref<engine::Transform>>& array, int& index, bool& logged,
                             const char* what);

/// The bow sequence's camera: turns the third-person root to its targets, resets it, and scales and colours the
/// crosshair in and out; the bow's aiming part turns to its anchor points.
class BowCameraCtrl_Timeline : public engine::Behaviour
{
public:
    void Update() override;

    void SetTarget();
    void DisposeTarget();
    void StartResetCam();
    void StopResetCam();
    void ScaleOut();
    void ScaleIn();
    void SetArchorDir();

    engine::Transform* Target() const { return _target.Get(); }
    bool ResetCam() const { return _resetCam; }

    ENGINE_FIELDS_DERIVED(BowCameraCtrl_Timeline, engine::Behaviour, _thirdCamRoot, _playerTrans, _targetArray,
                          _crosshair, _crosshairImgs, _aimedColor, _scaleOutTime, _scaleInTime, _scaleInValue,
                          _targetArchorPosArray, _archor, _speed_H, _speed_V)

private:
    engine::Ref<engine::Transform> _thirdCamRoot;
    engine::Ref<engine::Transform> _playerTrans;
    std::vector<engine::Ref<engine::Transform>> _targetArray;
    engine::Ref<engine::Transform> _crosshair;
    std::vector<engine::Ref<engine::Image>> _crosshairImgs;
    engine::Color _aimedColor = engine::Color(1.0f, 0.3f, 0.3f, 1.0f);
    float _scaleOutTime = 0.2f;
    float _scaleInTime = 0.2f;
    float _scaleInValue = 0.8f;
    std::vector<engine::Ref<engine::Transform>> _targetArchorPosArray;
    engine::Ref<engine::Transform> _archor;
    float _speed_H = 0.5f;
    float _speed_V = 0.5f;
    int _currentTargetIndex = 0;
    int _currentArchorIndex = 0;
    engine::Ref<engine::Transform> _target;
    bool _resetCam = false;
    bool _targetLogged = false;
    bool _archorLogged = false;
};

/// The pistol sequence's camera: turns the third-person root to its targets.
class PistolCameraCtrl_Timeline : public engine::Behaviour
{
public:
    void Update() override;

    void SetTarget();
    void DisposeTarget();

    engine::Transform* Target() const { return _target.Get(); }

    ENGINE_FIELDS_DERIVED(PistolCameraCtrl_Timeline, engine::Behaviour, _thirdCamRoot, _targetArray)

private:
    engine::Ref<engine::Transform> _thirdCamRoot;
    std::vector<engine::Ref<engine::Transform>> _targetArray;
    int _currentTargetIndex = 0;
    engine::Ref<engine::Transform> _target;
    bool _targetLogged = false;
};

/// The sniper sequence's camera: turns the scope's root to its targets and kicks it up on a shot.
class SnipeCameraCtrl_Timeline : public engine::Behaviour
{
public:
    void Update() override;

    void SetTarget();
    void DisposeTarget();
    /// The scope's recoil: up by `_shootAngle` over `_animTime`, then back.
    void PlayShootAnim();
    /// The same with `_shootAngle_1` and `_animTime_1`.
    void PlayShootAnim_1();

    engine::Transform* Target() const { return _target.Get(); }

    ENGINE_FIELDS_DERIVED(SnipeCameraCtrl_Timeline, engine::Behaviour, _roleTrans, _aimCamRoot, _targetArray,
                          _shootAngle, _animTime, _shootAngle_1, _animTime_1)

private:
    void Kick(float angle, float time);

    engine::Ref<engine::Transform> _roleTrans;
    engine::Ref<engine::Transform> _aimCamRoot;
    std::vector<engine::Ref<engine::Transform>> _targetArray;
    engine::Ref<engine::Transform> _target;
    int _currentIndex = 0;
    float _shootAngle = 3.0f;
    float _animTime = 0.2f;
    float _shootAngle_1 = 2.0f;
    float _animTime_1 = 0.2f;
    bool _targetLogged = false;
};

} // namespace Tarnwood::Timeline
