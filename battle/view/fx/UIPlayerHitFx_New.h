#pragma once

#include "battle/view/fx/ClawDirection.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SkeletonGraphic;
} // namespace engine

namespace Tarnwood {

class UIClawFx;

/// The red overlay over the whole screen when the player is hit: a background animation chosen by the health left
/// (`_bgAnimList` runs from the lowest health up, each covering an equal share; a killing hit plays the first), and
/// a mark of the blow: a claw slash at a random place in the quadrant of the blow for melee blows, or a bullet mark
/// on the side of the shooter, one per side (Center, Right, Left), a new one replacing the old.
class UIPlayerHitFx_New : public engine::Behaviour
{
public:
    void OnDestroy() override;

    /// Works out the claw area from the background's size and each background's share of the health.
    void Init();
    /// Plays the background for `healthRatio` (health left over its maximum) and adds the mark of the blow; `end`
    /// runs when the background completes (it replaces the end action of a hit still playing).
    void PlayAnim(float healthRatio, bool isClaw, ClawDirection clawDir, engine::Action<> end = {});

    /// The index in `_bgAnimList` played for `healthRatio` (0 when the list is empty).
    int BackgroundIndex(float healthRatio) const;
    /// The range of a claw mark's anchored x and y for `dir`.
    void ClawArea(ClawDirection dir, engine::Vector2& xRange, engine::Vector2& yRange) const;
    /// The bullet mark in the slot of `dir` (Center, Right or Left), or null.
    UIClawFx* ShootMark(ClawDirection dir) const;
    /// The background animations, lowest health first.
    const std::vector<std::string>& BgAnimList() const { return _bgAnimList; }
    /// Where claw marks go.
    engine::RectTransform* ClawRoot() const { return _clawRoot.Get(); }
    /// The bullet marks' parents.
    engine::RectTransform* LeftShootRect() const { return _leftShootRect.Get(); }
    engine::RectTransform* RightShootRect() const { return _rightShootRect.Get(); }

    ENGINE_FIELDS_DERIVED(UIPlayerHitFx_New, engine::Behaviour, _bgRect, _clawRoot, _offset, _bgFx, _bgAnimList,
                          _leftShootRect, _rightShootRect, _animTime, _delayTime)

private:
    void PlayBackground(float healthRatio);
    void AddClaw(ClawDirection dir);
    void AddShootMark(ClawDirection dir);
    engine::Ref<UIClawFx>* Slot(ClawDirection dir);

    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<engine::RectTransform> _clawRoot;
    float _offset = 50.0f;
    engine::Ref<engine::SkeletonGraphic> _bgFx;
    std::vector<std::string> _bgAnimList;
    engine::Ref<engine::RectTransform> _leftShootRect;
    engine::Ref<engine::RectTransform> _rightShootRect;
    float _animTime = 0.2f;
    float _delayTime = 0.5f;
    engine::Ref<UIClawFx> _clawShootFx_right;
    engine::Ref<UIClawFx> _clawShootFx_left;
    engine::Ref<UIClawFx> _clawShootFx_center;
    engine::Action<> _endCallback;
    engine::Vector2 _limitVecX = engine::Vector2::zero;
    engine::Vector2 _limitVecY = engine::Vector2::zero;
    float _perBgRatio = 1.0f;
    bool _reportedEmptyList = false;
};

} // namespace Tarnwood
