#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace Tarnwood {

/// The older crosshair, driven without actions: arms that spread and gather like NormalCrossHair's, a highlight
/// colour while aimed, and a shot animation that spreads the arms and gathers them again, each half in half the
/// animation time.
class CrossHair : public engine::Behaviour
{
public:
    void Awake() override;
    void OnDestroy() override;

    /// Shows the crosshair with its arms at rest (nothing when shown).
    void Show();
    /// Hides it, stops the arms and clears the highlight (nothing when hidden).
    void Hide();
    /// Colours every image with `_aimedColor`.
    void OnEnterAimed();
    /// Colours every image white.
    void OnExitAimed();
    /// Spreads the arms.
    void PlayScaleOutAnim();
    /// Gathers the arms.
    void PlayScaleInAnim();
    /// Spreads and gathers the arms once (not while a shot animation runs).
    void PlayShootAnim();
    /// Hides the crosshair and gives it back to the pool.
    void Dispose();

    /// Whether a shot animation runs.
    bool InShootAnim() const { return _inShootAnim; }
    /// Whether the arms are fully gathered.
    bool IsGathered() const { return _isMin; }

    ENGINE_FIELDS_DERIVED(CrossHair, engine::Behaviour, _offset, _animTime, _aimedColor, _archorArray, _shootImgRoot,
                          _shootImgStayTime)

private:
    void MoveArms(const std::vector<engine::Vector2>& to, bool spreading);

    float _offset = 30.0f;
    float _animTime = 0.5f;
    engine::Color _aimedColor = engine::Color::white;
    std::vector<engine::Ref<engine::RectTransform>> _archorArray;
    engine::Ref<engine::GameObject> _shootImgRoot;
    float _shootImgStayTime = 0.2f;

    std::vector<engine::Ref<engine::Image>> _imgArray;
    engine::tween::Sequence _animSeq;
    std::vector<engine::Vector2> _archorStartPosArr;
    std::vector<engine::Vector2> _archorEndPosArr;
    bool _isShow = false;
    bool _isMin = false;
    bool _isMax = false;
    bool _scaleIn = false;
    bool _scaleOut = false;
    bool _aiming = false;
    bool _inShootAnim = false;
};

} // namespace Tarnwood
