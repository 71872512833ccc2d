#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Image;
} // namespace engine

namespace Tarnwood {

/// What the crosshairs that spread by flags share (NormalCrossHair and the older CrossHair, on their own bases):
/// arms that rest where the template puts them and spread `_offset` further along their up axes over `_animTime`,
/// the flags that keep a spread from starting twice, and the highlight colour of every image while a target is
/// under the centre.
template <class Base> class SpreadingCrossHair : public Base
{
public:
    /// Whether the crosshair is shown.
    bool IsShown() const { return _isShow; }
    /// Whether the arms are fully spread, or fully gathered.
    bool IsSpread() const { return _isMax; }
    bool IsGathered() const { return _isMin; }
    /// Whether a shot animation runs.
    bool InShootAnim() const { return _inShootAnim; }
    /// The arms.
    const std::vector<engine::Ref<engine::RectTransform>>& Arms() const { return _archorArray; }
    /// Rest and spread position of arm `i`.
    engine::Vector2 RestPosition(size_t i) const;
    engine::Vector2 SpreadPosition(size_t i) const;

protected:
    /// Takes every active image; each arm rests where it is and spreads `_offset` further along its up axis.
    void InitArms();
    /// Stops the arm animation.
    void KillArms();
    /// Shows the object with its arms at rest and gathered; false (nothing done) when shown already.
    bool ShowArms();
    /// Hides the object and stops the arms; false (nothing done) when hidden already.
    bool HideArms();
    /// Colours every image with `_aimedColor` (aimed) or white, when that changes the state.
    void SetAiming(bool aiming);
    /// Spreads the arms, unless a shot animation runs or they spread or are spread.
    void SpreadOut();
    /// Gathers the arms, unless a shot animation runs or they gather or are gathered.
    void GatherIn();
    /// Spreads and gathers the arms once, each half in half `_animTime`, unless a shot animation runs.
    void PulseArms();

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

private:
    void MoveArms(const std::vector<engine::Vector2>& to, bool spreading);
};

} // namespace Tarnwood
