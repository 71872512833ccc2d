/*
 * Supplies the recycling table with weapon cards. Init has to make this object the data source
 * before Change is of use, because Change stores the list and then has the table reload, which
 * draws the count, height and cards from the three callbacks. GetCellView binds each card it hands
 * out through SetData.
 */
#include "screens/progression/weapons/UIWeaponInfoScroller.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "screens/progression/weapons/UIWeaponInfoItem.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIWeaponInfoScroller, engine::Behaviour>("Tarnwood.UIWeaponInfoScroller");

} // namespace

void UIWeaponInfoScroller::Init()
{
    if (engine::TableView* table = _scroller.Get()) {
        table->SetDataSource(this);
    }
}

void UIWeaponInfoScroller::Change(const std::vector<std::shared_ptr<WeaponData>>& dataList)
{
    // The list is copied before the reload, so the callbacks see the new weapons, and a caller
    // refilling its own vector has no effect here until the next Change.
    _weaponDataList = dataList;
    if (engine::TableView* table = _scroller.Get()) {
        table->ReloadData(0.0f);
    }
}

void UIWeaponInfoScroller::JumpToItem(int index)
{
    if (engine::TableView* table = _scroller.Get()) {
        table->JumpToDataIndex(index, 0.0f, 0.0f, true, engine::tween::Ease::Linear, 0.01f, {});
    }
}

int UIWeaponInfoScroller::GetNumberOfCells(engine::TableView&)
{
    return static_cast<int>(_weaponDataList.size());
}

float UIWeaponInfoScroller::GetCellViewSize(engine::TableView&, int)
{
    return _sizeHeight;
}

engine::TableViewCell* UIWeaponInfoScroller::GetCellView(engine::TableView& tableView, int dataIndex, int)
{
    auto* card = dynamic_cast<UIWeaponInfoItem*>(tableView.GetCellView(_cellViewPrefab));
    if (card == nullptr) {
        engine::Log::Error("The weapon list's card template has no UIWeaponInfoItem.");
        return nullptr;
    }
    card->GetGameObject()->SetName("Cell " + std::to_string(dataIndex));
    // A recycled card may still show another weapon, so it is bound again on each request. With 6
    // weapons, indexes 0 to 5 bind; another index returns the card with its earlier binding.
    if (dataIndex >= 0 && dataIndex < static_cast<int>(_weaponDataList.size())) {
        card->SetData(_weaponDataList[static_cast<size_t>(dataIndex)]);
    }
    return card;
}

} // namespace Tarnwood
