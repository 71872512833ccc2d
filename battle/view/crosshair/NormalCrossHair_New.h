#pragma once

#include "battle/view/crosshair/CrossHairBase.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace Tarnwood {

/// The normal crosshair of the handgun, musket, shotgun and machine gun: arms that spread while the view turns and
/// gather when it stops, a highlight colour while a target is under the centre, and on each shot a kick of the arms
/// (out and back) with a shot mark that stays `_shootStayTime` real seconds after the last shot, then fades.
///
/// The arms are `_archorArray`; each points away from the centre along its up axis and is placed by its anchored
/// position: at rest `_defaultOffset_Normal` out, spread `_moveOffset` further. While a kick runs the view's turns
/// neither spread nor gather the arms.
class NormalCrossHair_New : public CrossHairBase
{
public:
    /// State bits.
    enum class CrossHairState : uint32_t
    {
        None = 0,
        Show = 1,
        Aimed = 2,
        Moved = 4,
        MoveEnd = 8,
        Shooting = 16,
        ShootEnd = 32,
        /// Moved + Shooting + ShootEnd: no spread while any is set.
        DisableMoveAnim = 52,
        /// MoveEnd + Shooting + ShootEnd: no gather while any is set.
        DisableMoveEndAnim = 56,
    };

    void Awake() override;
    void OnDestroy() override;

    /// Shows the crosshair with its arms at rest (nothing when shown); runs `onShowAction`.
    void Show(engine::Action<> onShowAction, const ICrossHairData* data) override;
    /// Hides it, stops the arms and clears the highlight (nothing when hidden); runs `onHideAction`.
    void Hide(engine::Action<> onHideAction) override;
    /// Spreads the arms.
    void OnMoved() override;
    /// Gathers the arms.
    void OnMoveEnd() override;
    /// Colours every image with `_aimedColor`.
    void OnAimed() override;
    /// Colours every image white.
    void OnMissed() override;
    /// Kicks the arms and shows the shot mark; `onEndAction` is not called.
    void OnShoot(engine::Action<> onEndAction) override;
    /// Ends the shot: hides the shot mark while a kick is marked.
    void OnShootEnd() override;
    /// Hides the crosshair, gives it back to the pool and starts the next use with no state.
    void Dispose() override;

    /// Whether every bit of `bits` is set.
    bool HasState(CrossHairState bits) const;
    /// Rest, spread and kick positions of arm `i`.
    engine::Vector2 RestPosition(size_t i) const
    {
        return i < _archorStartPosArr.size() ? _archorStartPosArr[i] : engine::Vector2::zero;
    }
    engine::Vector2 SpreadPosition(size_t i) const
    {
        return i < _archorEndPosArr.size() ? _archorEndPosArr[i] : engine::Vector2::zero;
    }
    /// The arms.
    const std::vector<engine::Ref<engine::RectTransform>>& Arms() const { return _archorArray; }
    /// The shot mark.
    engine::GameObject* ShotMark() const { return _shootImgRoot.Get(); }
    /// The shot mark's alpha (0 without its canvas group).
    float ShotMarkAlpha() const;

    ENGINE_FIELDS_DERIVED(NormalCrossHair_New, CrossHairBase, _defaultOffset_Normal, _defaultOffset_Shoot, _moveOffset,
                          _shootOffset, _animTime, _aimedColor, _archorArray, _shootImgRoot, _shootAnimTime,
                          _shootStayTime, _shootCrossFadeTime)

private:
    bool Any(CrossHairState bits) const;
    void Set(CrossHairState bits);
    void Clear(CrossHairState bits);
    void MoveArms(const std::vector<engine::Vector2>& to);
    void OnShootStayEnd();
    void EndStayTimer();

    float _defaultOffset_Normal = 30.0f;
    float _defaultOffset_Shoot = 30.0f;
    float _moveOffset = 30.0f;
    float _shootOffset = 40.0f;
    float _animTime = 0.5f;
    engine::Color _aimedColor = engine::Color::white;
    std::vector<engine::Ref<engine::RectTransform>> _archorArray;
    engine::Ref<engine::GameObject> _shootImgRoot;
    float _shootAnimTime = 0.1f;
    float _shootStayTime = 0.2f;
    float _shootCrossFadeTime = 0.2f;

    std::vector<engine::Ref<engine::Image>> _imgArray;
    engine::tween::Sequence _animSeq;
    std::vector<engine::Vector2> _archorStartPosArr;
    std::vector<engine::Vector2> _archorEndPosArr;
    std::vector<engine::Vector2> _archorShootPosArr;
    ArcadeFramework::TimerEventHandle _shootStayTimer;
    uint32_t _currentState = 0;
    engine::Ref<engine::CanvasGroup> _shootRootCanvas;
    engine::tween::Tween _shootFadeTweener;
};

} // namespace Tarnwood
