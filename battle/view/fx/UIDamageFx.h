#pragma once

#include "core/update/UpdateEvent.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class TmpText;
} // namespace engine

namespace Tarnwood {

/// The floating damage number of a bullet hit, taken from the pool ("Prefabs/Effect/Fx_UIDamage") under the UI
/// controller's game root. It shows the damage rounded up, slides `_offset_H` to a random side over `_moveTime`
/// real seconds while its height follows `_moveCurve` scaled by `_offset_V`, its anchor following the hit point as
/// the camera turns (placed every frame once the camera rig has moved the camera); it pops in from `_startScale`, fades
/// after `_startFadeDelay`, rests `_delayTime` and gives itself back to the pool. Critical hits are larger and in
/// `_criColor`.
class UIDamageFx : public engine::Behaviour
{
public:
    void Awake() override;
    /// Starts / ends the per-frame move.
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the number at the world point `startPos` showing `damage`.
    void Init(const engine::Vector3& startPos, float damage, bool isCri);

    /// The text shown for a damage: the smallest whole number not below it.
    static std::string TextOf(float damage);
    /// Whether the number is running.
    bool IsStarted() const { return _start; }
    /// The side it slides to: +`_offset_H` or -`_offset_H`.
    float RandomOffsetH() const { return _randomOffset_H; }
    /// The number's text.
    engine::TmpText* NumText() const { return _numText.Get(); }

    ENGINE_FIELDS_DERIVED(UIDamageFx, engine::Behaviour, _numText, _moveCurve, _moveTime, _delayTime, _offset_H,
                          _offset_V, _normalFontSize, _criFontSize, _criColor, _startScale, _scaleTime, _alphaRange,
                          _fadeTime, _startFadeDelay)

private:
    engine::Vector2 Projection() const;
    /// One frame: moves the number while it runs and gives it back when its time is up.
    void Step();
    void Stop();

    engine::Ref<engine::TmpText> _numText;
    engine::AnimationCurve _moveCurve;
    float _moveTime = 0.2f;
    float _delayTime = 0.1f;
    float _offset_H = 100.0f;
    float _offset_V = 50.0f;
    float _normalFontSize = 36.0f;
    float _criFontSize = 42.0f;
    engine::Color _criColor = engine::Color::white;
    float _startScale = 0.2f;
    float _scaleTime = 0.1f;
    engine::Vector2 _alphaRange = engine::Vector2(1.0f, 0.0f);
    float _fadeTime = 0.3f;
    float _startFadeDelay = 0.1f;

    engine::Ref<engine::RectTransform> _numTextRect;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _velocity_H = 0.0f;
    bool _start = false;
    float _totalTime = 0.0f;
    float _currentMoveTime = 0.0f;
    engine::Vector3 _startWorldPos = engine::Vector3::zero;
    float _randomOffset_H = 0.0f;
    engine::Ref<engine::RectTransform> _parentRoot;
    ArcadeFramework::UpdateEventHandle _mover;
};

} // namespace Tarnwood
