#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class SkeletonGraphic;
class TmpText;
namespace fx2d {
struct EventData;
} // namespace fx2d
} // namespace engine

namespace Tarnwood {

/// The combo counter on the battle HUD: a pooled skeletal effect whose count text ("x3") appears and disappears on
/// two named events of its animation; it gives itself back to the pool when the animation completes.
class UIComboFx : public engine::Behaviour
{
public:
    /// Shows `count` as "x{count}" and plays `_startAnim`; on completion calls `endCallback` and gives the effect
    /// back.
    void Play(int count, engine::Action<> endCallback = {});
    /// Gives the effect back at once, without the end callback.
    void Dispose();

    /// The count text.
    engine::TmpText* ComboText() const { return _comboText.Get(); }

    ENGINE_FIELDS_DERIVED(UIComboFx, engine::Behaviour, _anim, _startAnim, _appearEventName, _disappearEventName,
                          _comboText)

private:
    void ShowText(bool show);

    engine::Ref<engine::SkeletonGraphic> _anim;
    std::string _startAnim = "start";
    std::string _appearEventName = "appear";
    std::string _disappearEventName = "disappear";
    engine::Ref<engine::TmpText> _comboText;
    const engine::fx2d::EventData* _appearEventData = nullptr;
    const engine::fx2d::EventData* _disappearEventData = nullptr;
    engine::Action<> _endCallback;
};

} // namespace Tarnwood
