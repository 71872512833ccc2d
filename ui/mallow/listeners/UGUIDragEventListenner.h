#pragma once

#include "ui/mallow/listeners/UGUIEventListener.h"

namespace MallowFramework {

/// A UGUIEventListener that also hears drags, drops, scrolling, the selected control's per-frame update and the
/// potential drag at a press, under the same hidden-event rule. A drop is named "OnDrop".
class UGUIDragEventListenner : public UGUIEventListener,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler,
                               public engine::IDropHandler,
                               public engine::IScrollHandler,
                               public engine::IUpdateSelectedHandler,
                               public engine::IInitializePotentialDragHandler
{
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;

    ENGINE_FIELDS_INHERIT(UGUIDragEventListenner, UGUIEventListener)
};

} // namespace MallowFramework
