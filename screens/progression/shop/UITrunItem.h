#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/TrunConfig.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
} // namespace engine
class MyTMP;

namespace Tarnwood {

/// One slot's face on the lucky wheel: the reward's icon ("icon"), its amount under it ("icon/numText") and the
/// dim wedge shown over a slot already won in the current series ("mask"). Turned with the wheel.
class UITrunItem : public engine::Behaviour
{
public:
    /// Finds the children by their paths.
    void Awake() override;
    /// Shows the slot of `config`.
    void InitData(std::shared_ptr<const TrunConfig> config);
    /// The row shown (null before InitData or without a row).
    const std::shared_ptr<const TrunConfig>& Config() const { return _config; }

    ENGINE_FIELDS_INHERIT(UITrunItem, engine::Behaviour)

private:
    void FindChildren();

    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::GameObject> _mask;
    std::shared_ptr<const TrunConfig> _config;
};

} // namespace Tarnwood
