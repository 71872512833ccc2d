/*
 * Shows a damage number that starts at a projected world position, drifts sideways while following
 * a vertical curve, scales and fades, then returns to the pool. Awake finds the rect and canvas
 * group that Init relies on. Init sets up one use and raises _start, without which Step does
 * nothing; OnEnable and OnDisable add and remove Step as an update listener. Step moves the number
 * by its own clock, while scale and fade run as separate tweens until Stop kills them.
 */
#include "battle/view/fx/UIDamageFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "core/update/Extension.h"
#include "core/util/CustomMathfTool.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/UiTweens.h"
#include "ui/controller/UIController.h"

#include <cmath>
#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIDamageFx, engine::Behaviour>("Tarnwood.UIDamageFx");

} // namespace

// Rounds up, so 12.1 shows as 13, 12.0 as 12, and a positive damage below 1 still shows as 1.
std::string UIDamageFx::TextOf(float damage)
{
    return std::to_string(static_cast<long long>(std::ceil(damage)));
}

void UIDamageFx::Awake()
{
    if (engine::TmpText* text = _numText.Get()) {
        _numTextRect = text->GetGameObject()->GetRectTransform();
    }
    _canvasGroup = GetGameObject()->GetOrAddComponent<engine::CanvasGroup>();
}

// Projects the stored world position afresh on each call, so a moving number keeps to its place in
// the world when the camera moves. Needs _startWorldPos and _parentRoot, which Init sets before
// its first call.
engine::Vector2 UIDamageFx::Projection() const
{
    UIController* ui = UIController::getInstance();
    return ArcadeFramework::CustomMathfTool::WorldToAnchorPosition(
        engine::Camera::Main(), ui != nullptr ? ui->UICamera() : nullptr, _startWorldPos, _parentRoot.Get());
}

void UIDamageFx::Init(const engine::Vector3& startPos, float damage, bool isCri)
{
    engine::TmpText* text = _numText.Get();
    engine::RectTransform* rect = _numTextRect.Get();
    engine::CanvasGroup* group = _canvasGroup.Get();
    // A number taken again from the pool may still have the fade of its previous use running.
    if (rect != nullptr) {
        engine::tween::Kill(rect);
    }
    if (group != nullptr) {
        engine::tween::Kill(group);
    }

    if (text != nullptr) {
        text->SetText(TextOf(damage));
        text->SetColor(isCri ? _criColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        text->SetFontSize(isCri ? _criFontSize : _normalFontSize);
    }
    _currentMoveTime = 0.0f;
    _start = true;
    _totalTime = _moveTime + _delayTime;
    _randomOffset_H = engine::Random::Range(0, 2) == 0 ? -_offset_H : _offset_H;
    // The speed covers the whole sideways offset in _moveTime: an offset of -60 over 0.5 seconds
    // gives -120 per second. A zero _moveTime gives no sideways movement instead of a division by
    // zero.
    _velocity_H = _moveTime > 0.0f ? _randomOffset_H / _moveTime : 0.0f;
    _startWorldPos = startPos;
    if (UIController* ui = UIController::getInstance()) {
        if (engine::Transform* root = ui->GameRoot()) {
            _parentRoot = root->GetGameObject()->GetRectTransform();
        }
    }
    if (rect != nullptr) {
        // Placed at once, so the number does not wait at its previous position for the next Step.
        rect->SetAnchoredPosition(Projection());
        rect->SetLocalScale(engine::Vector3(_startScale, _startScale, _startScale));
        engine::tween::Scale(rect, 1.0f, _scaleTime);
    }
    if (group != nullptr) {
        group->SetAlpha(_alphaRange.x);
        engine::tween::Fade(group, _alphaRange.y, _fadeTime).SetDelay(_startFadeDelay);
    }
}

void UIDamageFx::OnEnable()
{
    // Any earlier listener goes first, so Step is not run twice per update. The new one captures a
    // bare this and must not outlive the object's active time; OnDisable sees to that.
    _mover.Destroy();
    _mover = ArcadeFramework::Extension::AddUpdateListener(this, ArcadeFramework::UpdaterType::AfterCamera,
                                                           engine::Func<bool>([] { return false; }),
                                                           engine::Action<>([this] { Step(); }), nullptr);
}

void UIDamageFx::OnDisable()
{
    _mover.Destroy();
    _mover = {};
}

void UIDamageFx::Step()
{
    if (!_start) {
        return;
    }
    if (_currentMoveTime >= _totalTime) {
        Stop();
        return;
    }
    // Once _moveTime has passed the position is left alone, so for the rest of _totalTime the
    // number rests at its last anchored point and no longer follows the camera.
    if (_currentMoveTime <= _moveTime) {
        if (engine::RectTransform* rect = _numTextRect.Get()) {
            const float t = _moveTime > 0.0f ? _currentMoveTime / _moveTime : 1.0f;
            rect->SetAnchoredPosition(
                Projection() + engine::Vector2(_currentMoveTime * _velocity_H, _offset_V * _moveCurve.Evaluate(t)));
        }
    }
    // Added after the placement, so the first step draws at time 0. Unscaled time keeps the number
    // moving while game time is slowed or stopped.
    _currentMoveTime += engine::Time::UnscaledDeltaTime();
}

void UIDamageFx::Stop()
{
    // Lowered first, so a Step that still comes after the return does nothing until the next Init.
    _start = false;
    if (engine::RectTransform* rect = _numTextRect.Get()) {
        // Both tweens are killed before the return; otherwise they could go on changing an object
        // that is already in the pool or in its next use.
        engine::tween::Kill(rect);
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        engine::tween::Kill(group);
    }
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
