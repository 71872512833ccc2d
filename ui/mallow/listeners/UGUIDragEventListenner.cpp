/*
 * Forwards the extra pointer and selection events to the callback fields inherited from
 * UGUIEventListener. Each handler asks Passes first and then lets Raise send the name and the
 * typed callback.
 */
#include "ui/mallow/listeners/UGUIDragEventListenner.h"

#include "engine/resources/Registration.h"
#include "engine/ui/events/EventData.h"

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<UGUIDragEventListenner, UGUIEventListener>("MallowFramework.UGUIDragEventListenner");
}

// The three drag stages hand over the pointer data, so their callbacks receive movement and
// position; the remaining handlers pass on just the object's name.
void UGUIDragEventListenner::OnBeginDrag(engine::PointerEventData& eventData)
{
    if (Passes()) {
        Raise("onBeginDrag", onBeginDrag, eventData);
    }
}

void UGUIDragEventListenner::OnDrag(engine::PointerEventData& eventData)
{
    if (Passes()) {
        Raise("onDrag", onDrag, eventData);
    }
}

void UGUIDragEventListenner::OnEndDrag(engine::PointerEventData& eventData)
{
    if (Passes()) {
        Raise("onEndDrag", onEndDrag, eventData);
    }
}

void UGUIDragEventListenner::OnDrop(engine::PointerEventData&)
{
    if (Passes()) {
        // Code comparing names in `onEvent` must match this capital "O"; the other names start in
        // lower case.
        Raise("OnDrop", onDrop);
    }
}

void UGUIDragEventListenner::OnScroll(engine::PointerEventData&)
{
    if (Passes()) {
        Raise("onScroll", onScroll);
    }
}

void UGUIDragEventListenner::OnUpdateSelected(engine::BaseEventData&)
{
    if (Passes()) {
        Raise("onUpdateSelected", onUpdateSelected);
    }
}

void UGUIDragEventListenner::OnInitializePotentialDrag(engine::PointerEventData&)
{
    if (Passes()) {
        Raise("onInitializePotentialDrag", onInitializePotentialDrag);
    }
}

} // namespace MallowFramework
