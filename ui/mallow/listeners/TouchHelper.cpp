/*
 * Sets or clears one callback at a time on an object's listener, without an owner or a ledger.
 * Each Add call gets or creates the listener, turns its hidden-event check off, empties the one
 * event concerned and puts the new callback in.
 */
#include "ui/mallow/listeners/TouchHelper.h"

#include "engine/scene/GameObject.h"
#include "ui/mallow/listeners/UGUIDragEventListenner.h"

namespace MallowFramework {

namespace {

UGUIDragEventListenner* DragListener(engine::GameObject* go)
{
    auto* listener = go->GetOrAddComponent<UGUIDragEventListenner>();
    // The check has to be off because no control is set here; with it on, a newly added listener
    // would drop its events.
    listener->isNeedCheckHideEvent = false;
    return listener;
}

} // namespace

void TouchHelper::AddClickListener(engine::GameObject* go, UIEventHandler onClick)
{
    if (go == nullptr) {
        return;
    }
    auto* listener = go->GetOrAddComponent<UGUIEventListener>();
    listener->isNeedCheckHideEvent = false;
    // Clearing first makes the call a replacement: adding A and then B leaves only B. Click
    // callbacks that others put on this listener go as well.
    listener->onClick.Clear();
    listener->onClick.Add(std::move(onClick));
}

void TouchHelper::RemoveClickListener(engine::GameObject* go)
{
    if (go == nullptr) {
        return;
    }
    if (auto* listener = go->GetComponent<UGUIEventListener>()) {
        listener->onClick.Clear();
    }
}

void TouchHelper::AddDragListener(engine::GameObject* go, UIDragEventHandlerDetail onDrag)
{
    if (go == nullptr) {
        return;
    }
    UGUIDragEventListenner* listener = DragListener(go);
    listener->onDrag.Clear();
    listener->onDrag.Add(std::move(onDrag));
}

void TouchHelper::AddEndDragListener(engine::GameObject* go, UIDragEventHandlerDetail onEndDrag)
{
    if (go == nullptr) {
        return;
    }
    UGUIDragEventListenner* listener = DragListener(go);
    listener->onEndDrag.Clear();
    listener->onEndDrag.Add(std::move(onEndDrag));
}

void TouchHelper::RemoveDragListener(engine::GameObject* go)
{
    if (go == nullptr) {
        return;
    }
    // Only looks the listener up, so removing never adds one. End-drag callbacks stay.
    if (auto* listener = go->GetComponent<UGUIDragEventListenner>()) {
        listener->onDrag.Clear();
    }
}

void TouchHelper::RemoveEndDragListener(engine::GameObject* go)
{
    if (go == nullptr) {
        return;
    }
    if (auto* listener = go->GetComponent<UGUIDragEventListenner>()) {
        listener->onEndDrag.Clear();
    }
}

} // namespace MallowFramework
