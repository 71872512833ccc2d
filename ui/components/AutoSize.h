#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {
class LayoutGroup;
class RectTransform;
} // namespace engine

/// Sizes its rectangle to the sum of its active children's sizes plus the padding of its layout group (spacing is
/// not counted), then lets the AutoSize of its parent, if any, size itself again. A child's content-size fitter
/// runs first; a child whose layout element prefers a greater height than it has counts with its preferred size; a
/// child whose layout element ignores layout is not counted. Without children the object counts its own size.
/// It sizes itself once when it starts and again in every layout pass after that.
class AutoSize : public engine::Behaviour, public engine::ILayoutController
{
public:
    /// Sizes the height.
    bool autoVertical = true;
    /// Sizes the width.
    bool autoHorizontal = true;

    /// Finds its rectangle, layout group and the parent's AutoSize, then sizes itself.
    void Start() override;
    /// Sizes the rectangle.
    void UpdateSize();

    /// The horizontal layout pass: UpdateSize once started.
    void SetLayoutHorizontal() override;
    /// The vertical layout pass: UpdateSize once started.
    void SetLayoutVertical() override;

    ENGINE_FIELDS_DERIVED(AutoSize, engine::Behaviour, autoVertical, autoHorizontal)

private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::LayoutGroup> _layoutGroup;
    engine::Ref<AutoSize> _parentAutoSize;
    bool _init = false;
    // A parent's sizing may reach back here through the layout pass; one sizing at a time is enough.
    bool _updating = false;
};
