#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/TableView.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
}

namespace Tarnwood {

class WeaponData;

/// The data source of the weapon window's list: one card (`_cellViewPrefab`) per weapon of the shown kind, every
/// card `_sizeHeight` tall, recycled by the table view as the list scrolls.
class UIWeaponInfoScroller : public engine::Behaviour, public engine::ITableViewDataSource
{
public:
    /// The recycling list.
    engine::Ref<engine::TableView> _scroller;
    /// The card template.
    std::shared_ptr<engine::Prefab> _cellViewPrefab;
    /// The height of every card, canvas units.
    float _sizeHeight = 400.0f;

    /// Makes itself the list's data source.
    void Init();
    /// Shows `dataList` from the start of the list.
    void Change(const std::vector<std::shared_ptr<WeaponData>>& dataList);
    /// Brings card `index` to the start of the view (spacing kept in view) in a 0.01 s linear scroll.
    void JumpToItem(int index);
    /// The weapons shown.
    const std::vector<std::shared_ptr<WeaponData>>& WeaponDataList() const { return _weaponDataList; }

    int GetNumberOfCells(engine::TableView& tableView) override;
    float GetCellViewSize(engine::TableView& tableView, int dataIndex) override;
    engine::TableViewCell* GetCellView(engine::TableView& tableView, int dataIndex, int cellIndex) override;

    ENGINE_FIELDS_DERIVED(UIWeaponInfoScroller, engine::Behaviour, _scroller, _cellViewPrefab, _sizeHeight)

private:
    std::vector<std::shared_ptr<WeaponData>> _weaponDataList;
};

} // namespace Tarnwood
