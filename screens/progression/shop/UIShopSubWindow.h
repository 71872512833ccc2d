#pragma once

#include "core/types/GameTypes.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace Tarnwood {

class UIShopChestNode;
class UIShopDailyGiftNode;
class UIShopGoodNode;

/// What the shop's three tabs share: a vertical scroll view whose content holds section titles and section nodes,
/// refilled each time the tab is selected, and the jump to a section.
///
/// A jump rebuilds the content's layout at once, then scrolls (3240 canvas units a second, on real time) until the
/// section's title stands at the top of the view, never past the content's end or before its start, and makes the
/// section's node pulse twice (to 1.1 and back in 0.2 s each).
class UIShopSubWindow : public engine::Behaviour
{
public:
    /// Scrolling speed of a jump, canvas units a second.
    static constexpr float kJumpSpeed = 3240.0f;
    /// Scale of a pulse and the seconds of each half of it.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseHalfTime = 0.2f;

    /// The scrolled rectangle.
    engine::Ref<engine::RectTransform> _content;

    /// Ends a jump still running.
    void OnDestroy() override;

    /// Fills the tab's sections.
    virtual void InitSubWindow() = 0;
    /// Scrolls to the section of `jumpType`; any other type scrolls to the top without a pulse.
    virtual void JumpNode(GoodsType jumpType) = 0;

    /// The jump running, if any.
    const engine::tween::Sequence& JumpSequence() const { return _jump; }

    ENGINE_FIELDS_DERIVED(UIShopSubWindow, engine::Behaviour, _content)

protected:
    /// Scrolls so that `title`'s top meets the view's top (to the top when `title` is null) and pulses `node` (may
    /// be null).
    void JumpTo(engine::RectTransform* title, engine::Transform* node);

private:
    engine::tween::Sequence _jump;
};

/// The Gift tab: the chests and the free daily items.
class UIShopGiftSubWindow : public UIShopSubWindow
{
public:
    engine::Ref<UIShopChestNode> _chestNode;
    engine::Ref<UIShopDailyGiftNode> _dailyNode;
    engine::Ref<engine::RectTransform> _chestTitle;

    /// Fills the chests, then the daily items.
    void InitSubWindow() override;
    /// Chest: the chests' section.
    void JumpNode(GoodsType jumpType) override;

    ENGINE_FIELDS_DERIVED(UIShopGiftSubWindow, UIShopSubWindow, _chestNode, _dailyNode, _chestTitle)
};

/// The Money tab: gem packs and coin packs.
class UIShopMoneySubWindow : public UIShopSubWindow
{
public:
    engine::Ref<UIShopGoodNode> _goldNode;
    engine::Ref<UIShopGoodNode> _moneyNode;
    engine::Ref<engine::RectTransform> _goldTitle;
    engine::Ref<engine::RectTransform> _moneyTitle;

    /// Fills the gem packs, then the coin packs.
    void InitSubWindow() override;
    /// Gold: the gem packs; Money: the coin packs.
    void JumpNode(GoodsType jumpType) override;

    ENGINE_FIELDS_DERIVED(UIShopMoneySubWindow, UIShopSubWindow, _goldNode, _moneyNode, _goldTitle, _moneyTitle)
};

/// The Prop tab: grenades and medkits.
class UIShopPropSubWindow : public UIShopSubWindow
{
public:
    engine::Ref<UIShopGoodNode> _grenadeNode;
    engine::Ref<UIShopGoodNode> _treatNode;
    engine::Ref<engine::RectTransform> _grenadeTitle;
    engine::Ref<engine::RectTransform> _treatTitle;

    /// Fills the grenades, then the medkits.
    void InitSubWindow() override;
    /// Grenade: the grenades; Treat: the medkits.
    void JumpNode(GoodsType jumpType) override;

    ENGINE_FIELDS_DERIVED(UIShopPropSubWindow, UIShopSubWindow, _grenadeNode, _treatNode, _grenadeTitle, _treatTitle)
};

} // namespace Tarnwood
