/*
 * Shows a fixed list of holdings as a row of entries. Each opening reads the balances into reward
 * records and rebuilds the row by copying one hidden template, so the row is a snapshot. A closing
 * flag, set on close and cleared on opening, keeps the back key from asking for a second close.
 */
#include "screens/lobby/UIBagPop.h"

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/UIbagPopItem.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIBagPop, UIWindow>("Tarnwood.UIBagPop");

RewardConfigData Entry(RewardTypeEnum type, int value, const Long2& amount)
{
    return RewardConfigData{type, std::to_string(value), amount.ToString()};
}

} // namespace

void UIBagPop::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIBagPop::OnCloseBtnClick));
    }
    if (UIbagPopItem* item = _item.Get()) {
        item->GetGameObject()->SetActive(false);
    }
}

void UIBagPop::InitWindow(const std::any&)
{
    // Cleared here and not in Awake, so that an opening after a close takes the back key again.
    _isCloseWin = false;
    InitRewards(BagList());
}

void UIBagPop::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

std::vector<RewardConfigData> UIBagPop::BagList()
{
    PlayerMgr& player = PlayerMgr::Instance();
    std::vector<RewardConfigData> list = {
        Entry(RewardTypeEnum::Money, static_cast<int>(CoinType::key), player.Key()),
        Entry(RewardTypeEnum::Money, static_cast<int>(CoinType::keyAg), player.KeyAg()),
    };
    auto& props = player.PropCountDic();
    for (PropType prop : {PropType::grenade, PropType::treat}) {
        const int value = static_cast<int>(prop);
        // A prop without a record still gets an entry, with the amount "0", so the list keeps its
        // four entries in the same order.
        if (props.ContainsKey(prop)) {
            list.push_back(Entry(RewardTypeEnum::Prop, value, props.At(prop)));
        } else {
            list.push_back(RewardConfigData{RewardTypeEnum::Prop, std::to_string(value), "0"});
        }
    }
    return list;
}

void UIBagPop::InitRewards(const std::vector<RewardConfigData>& rewards)
{
    // The old references go first, so that the early returns below leave none from the previous
    // filling.
    _items.clear();
    engine::Transform* parent = _rewardsGo.Get();
    if (parent == nullptr) {
        engine::Log::Error("The bag has no parent for its entries.");
        return;
    }
    // Counting down keeps the index valid even if a child leaves the parent during the loop. The
    // template must not be among these children: it would be destroyed before it is copied.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject* child = parent->GetChild(i)->GetGameObject();
        // Out of the layout at once; the object goes at the end of the frame.
        child->SetActive(false);
        engine::Object::Destroy(child);
    }
    UIbagPopItem* prototype = _item.Get();
    if (prototype == nullptr) {
        engine::Log::Error("The bag has no entry template.");
        return;
    }
    for (const RewardConfigData& reward : rewards) {
        engine::GameObject* copy = engine::Instantiate(prototype->GetGameObject(), parent);
        // The copy is made from the template that Awake switched off, so it is switched on here.
        copy->SetActive(true);
        if (UIbagPopItem* entry = copy->GetComponent<UIbagPopItem>()) {
            entry->InitData(reward);
            _items.emplace_back(entry);
        }
    }
}

void UIBagPop::OnCloseBtnClick()
{
    // Set before the close is asked for, so that Update ignores the back key while the window goes
    // away.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIBagPop>();
    }
}

} // namespace Tarnwood
