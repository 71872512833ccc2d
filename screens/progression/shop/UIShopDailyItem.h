#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/ShopDailyGiftConfig.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class Sprite;
} // namespace engine
class DownTimeText;
class MyButton;
class MyTMP;

namespace Tarnwood {

/// One free item of the shop's daily chain (the row of its id in the daily gift table). Items are taken one after
/// another: the first at any time, each later one its row's `updateTime` seconds after the one before it was taken.
/// The item shows its reward and one of: the taken mark, the take button, the countdown to when it can be taken (the
/// next item), or a "later" text (items further down the chain). Its children are found by name: "numText",
/// "icon", "gainBtn", "finishGo", "waitTimeText" and "waitText_2".
class UIShopDailyItem : public engine::Behaviour
{
public:
    /// Backgrounds: taken, can be taken, not yet.
    std::shared_ptr<engine::Sprite> _hadGainSp;
    std::shared_ptr<engine::Sprite> _canGainSp;
    std::shared_ptr<engine::Sprite> _notGainSp;

    /// Finds the children and binds the take button.
    void Awake() override;

    /// Shows the item of chain id `id` (an id without a row leaves the item as it is).
    void InitData(int id);
    /// Takes the item: opens the reward window with its reward and records it taken now.
    void OnGainBtnClick();

    /// Whether the item of `id` with `updateTime` can be taken now, the last item taken being `last` (-1 none) and
    /// `elapsed` seconds having passed since.
    static bool CanTake(int id, int updateTime, int last, double elapsed);

    /// The row shown (null before InitData).
    const std::shared_ptr<const ShopDailyGiftConfig>& Config() const { return _config; }

    ENGINE_FIELDS_DERIVED(UIShopDailyItem, engine::Behaviour, _hadGainSp, _canGainSp, _notGainSp)

private:
    engine::Ref<engine::Image> _itemBgImg;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyButton> _gainBtn;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<DownTimeText> _waitText;
    engine::Ref<engine::GameObject> _waitText_2;
    std::shared_ptr<const ShopDailyGiftConfig> _config;
};

} // namespace Tarnwood
