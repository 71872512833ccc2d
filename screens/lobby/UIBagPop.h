#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <vector>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine
class MyButton;

namespace Tarnwood {

class UIbagPopItem;

/// The bag (template "Prefabs/UI/UIBagPop/UIBagPop"), opened by the main page's bag button: what the player holds
/// besides the top bar's currencies, always four entries in this order: keys, silver keys, grenades, medkits. It is
/// filled from the balances each time it opens and does not follow changes while open. Tapping an entry opens its
/// preview (UIRewardPop).
class UIBagPop : public UIWindow
{
public:
    /// The dialog, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// Parent of the entries.
    engine::Ref<engine::Transform> _rewardsGo;
    /// The entry template (kept inactive outside the entries' parent).
    engine::Ref<UIbagPopItem> _item;
    /// Closes the bag.
    engine::Ref<MyButton> _closeBtn;

    /// Adds the dialog's scale-in, binds the close button and hides the entry template.
    void Awake() override;
    /// Clears the closing flag and fills the bag; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// The bag's entries from the player's balances: keys, silver keys, then every prop in order.
    static std::vector<RewardConfigData> BagList();
    /// Replaces the entries with one per reward, in order.
    void InitRewards(const std::vector<RewardConfigData>& rewards);
    /// Closes the bag.
    void OnCloseBtnClick();

    /// The entries shown.
    const std::vector<engine::Ref<UIbagPopItem>>& Items() const { return _items; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIBagPop, UIWindow, _bgImgRect, _rewardsGo, _item, _closeBtn)

private:
    std::vector<engine::Ref<UIbagPopItem>> _items;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
