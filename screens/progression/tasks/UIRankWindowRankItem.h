#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/config/rows/RankingRoleData.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

/// A row of the leaderboard: the medal of the first three places (or the place's number), the rank badge of the
/// score, the name (plain text, cut to a width of 10) and the score, on a background by place (the player's own row
/// always on its own).
class UIRankWindowRankItem : public ScrollRectItem
{
public:
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::Image> _minciIcon;
    engine::Ref<MyTMP> _minciText;
    engine::Ref<engine::Image> _militaryIcon;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::RectTransform> _selfRect;

    int32_t Index() const override { return _index; }
    /// Moves to the row's place and shows leaderboard row `value`.
    void SetIndex(int32_t value) override;
    /// Shows leaderboard row Index.
    void InitData();
    /// Shows `data` at place `index` (the pinned row of the player).
    void InitData(const RankingRoleData& data, int index);
    /// The medal or the number of the place.
    void InitMinci();
    /// The background by place.
    void InitItemBg();

    /// The row shown.
    const RankingRoleData& Data() const { return _data; }

    ENGINE_FIELDS_DERIVED(UIRankWindowRankItem, ScrollRectItem, _bg, _minciIcon, _minciText, _militaryIcon, _nameText,
                          _numText, _selfRect)

private:
    void Show();

    RankingRoleData _data;
};

} // namespace Tarnwood
