#include "ui/widgets/EndDragListener.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventData.h"

namespace {

const auto kRegistration = engine::RegisterComponent<EndDragListener, engine::Behaviour>("EndDragListener");

} // namespace

EndDragListener* EndDragListener::Get(engine::GameObject* go)
{
    return go != nullptr ? go->GetOrAddComponent<EndDragListener>() : nullptr;
}

void EndDragListener::AddHandle(engine::Action<engine::PointerEventData&> handler)
{
    _OnDragEnd.Add(std::move(handler));
}

void EndDragListener::RemoveHandle(const engine::Action<engine::PointerEventData&>& handler)
{
    _OnDragEnd.Remove(handler);
}

void EndDragListener::OnEndDrag(engine::PointerEventData& eventData)
{
    _OnDragEnd.Invoke(eventData);
}
