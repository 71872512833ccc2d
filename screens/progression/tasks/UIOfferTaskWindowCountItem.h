#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace Tarnwood {

/// One mark of the Special Ops tab's row of finished bounty counts: the mark of the next count to reach is larger
/// and in its own colour; the others show whether the finished count has passed them.
class UIOfferTaskWindowCountItem : public engine::Behaviour
{
public:
    /// The mark's image (its own when not set).
    engine::Ref<engine::Image> _img;
    engine::Color _passColor = engine::Color(0.24f, 0.84f, 0.55f, 1.0f);
    engine::Color _notPassColor = engine::Color(0.42f, 0.47f, 0.59f, 1.0f);
    engine::Color _curColor = engine::Color(1.0f, 0.69f, 0.13f, 1.0f);
    engine::Vector2 _curSize = engine::Vector2(56.0f, 56.0f);
    engine::Vector2 _otherSize = engine::Vector2(40.0f, 40.0f);

    /// Takes the object's own image when none is set.
    void Awake() override;
    /// Shows the mark of finished count `curCount` against the player's finished bounty tasks.
    void InitData(int32_t curCount);
    /// The count the mark stands for.
    int32_t CurCount() const { return _curCount; }

    ENGINE_FIELDS_DERIVED(UIOfferTaskWindowCountItem, engine::Behaviour, _img, _passColor, _notPassColor, _curColor,
                          _curSize, _otherSize)

private:
    int32_t _curCount = 0;
};

} // namespace Tarnwood
