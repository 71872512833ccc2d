#pragma once

#include "battle/view/crosshair/CrossHairBase.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace Tarnwood {

/// The crossbow's crosshair: arms that spread while the view turns and gather when it stops, and a highlight colour
/// while a target is under the centre; it has no shot animation. The arms rest where the template puts them and
/// spread `_offset` further along their up axes.
class NormalCrossHair : public CrossHairBase
{
public:
    void Awake() override;
    void OnDestroy() override;

    /// Shows the crosshair with its arms at rest (nothing when shown); runs `onShowAction`.
    void Show(engine::Action<> onShowAction, const ICrossHairData* data) override;
    /// Hides it, stops the arms and clears the highlight (nothing when hidden); runs `onHideAction`.
    void Hide(engine::Action<> onHideAction) override;
    /// Spreads the arms (not while they spread or are spread).
    void OnMoved() override;
    /// Gathers the arms (not while they gather or are gathered).
    void OnMoveEnd() override;
    /// Colours every image with `_aimedColor`.
    void OnAimed() override;
    /// Colours every image white.
    void OnMissed() override;
    /// Hides the crosshair and gives it back to the pool.
    void Dispose() override;

    /// Whether the crosshair is shown.
    bool IsShown() const { return _isShow; }
    /// Whether the arms are fully spread, or fully gathered.
    bool IsSpread() const { return _isMax; }
    bool IsGathered() const { return _isMin; }
    /// The arms.
    const std::vector<engine::Ref<engine::RectTransform>>& Arms() const { return _archorArray; }
    /// Rest and spread position of arm `i`.
    engine::Vector2 RestPosition(size_t i) const;
    engine::Vector2 SpreadPosition(size_t i) const;

    ENGINE_FIELDS_DERIVED(NormalCrossHair, CrossHairBase, _offset, _animTime, _aimedColor, _archorArray, _shootImgRoot,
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
