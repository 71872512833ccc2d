#include "ui/widgets/EventTriggerListener.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventData.h"

namespace {

const auto kRegistration = engine::RegisterComponent<EventTriggerListener, engine::Behaviour>("EventTriggerListener")
                               .Method("RemoveAllHandle", &EventTriggerListener::RemoveAllHandle);

int Index(EnumTouchEventType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < EventTriggerListener::kKinds ? index : -1;
}

} // namespace

void TouchHandle::SetHandle(OnTouchEventHandle handler, std::vector<std::any> params)
{
    DestoryHandle();
    eventHandle = std::move(handler);
    handleParams = std::move(params);
}

void TouchHandle::CallEventHandle(engine::GameObject* listener, engine::BaseEventData& args) const
{
    if (!eventHandle) {
        return;
    }
    // The handler may replace or drop itself while it runs.
    const OnTouchEventHandle handler = eventHandle;
    const std::vector<std::any> params = handleParams;
    handler(listener, args, params);
}

void TouchHandle::DestoryHandle()
{
    eventHandle = nullptr;
}

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go)
{
    return go != nullptr ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}

void EventTriggerListener::SetEventHandle(EnumTouchEventType type, OnTouchEventHandle handler,
                                          std::vector<std::any> params)
{
    const int index = Index(type);
    if (index < 0) {
        return;
    }
    if (!_handles[index]) {
        _handles[index] = std::make_unique<TouchHandle>();
    }
    _handles[index]->SetHandle(std::move(handler), std::move(params));
}

TouchHandle* EventTriggerListener::GetHandle(EnumTouchEventType type) const
{
    const int index = Index(type);
    return index < 0 ? nullptr : _handles[index].get();
}

void EventTriggerListener::RemoveHandle(TouchHandle* handle)
{
    if (handle != nullptr) {
        handle->DestoryHandle();
    }
}

void EventTriggerListener::RemoveAllHandle()
{
    for (const std::unique_ptr<TouchHandle>& handle : _handles) {
        RemoveHandle(handle.get());
    }
}

void EventTriggerListener::Call(EnumTouchEventType type, engine::BaseEventData& eventData)
{
    if (TouchHandle* handle = GetHandle(type)) {
        handle->CallEventHandle(GetGameObject(), eventData);
    }
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnClick, eventData);
}

void EventTriggerListener::OnPointerDown(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnDown, eventData);
}

void EventTriggerListener::OnPointerUp(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnUp, eventData);
}

void EventTriggerListener::OnPointerEnter(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnEnter, eventData);
}

void EventTriggerListener::OnPointerExit(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnExit, eventData);
}

void EventTriggerListener::OnSelect(engine::BaseEventData& eventData)
{
    Call(EnumTouchEventType::OnSelect, eventData);
}

void EventTriggerListener::OnUpdateSelected(engine::BaseEventData& eventData)
{
    Call(EnumTouchEventType::OnUpdateSelect, eventData);
}

void EventTriggerListener::OnDeselect(engine::BaseEventData& eventData)
{
    Call(EnumTouchEventType::OnDeSelect, eventData);
}

void EventTriggerListener::OnDrag(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnDrag, eventData);
}

void EventTriggerListener::OnEndDrag(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnDragEnd, eventData);
}

void EventTriggerListener::OnDrop(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnDrop, eventData);
}

void EventTriggerListener::OnScroll(engine::PointerEventData& eventData)
{
    Call(EnumTouchEventType::OnScroll, eventData);
}

void EventTriggerListener::OnMove(engine::AxisEventData& eventData)
{
    Call(EnumTouchEventType::OnMove, eventData);
}
