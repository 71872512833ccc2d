/*
 * Connects the handlers set on a hub component to the controls and table views below an object.
 * Attaching copies the current handlers onto each listener the hub can claim and records the
 * additions in a ledger, and removal works from that ledger. Table views go another way: they are
 * handed their callbacks directly, so the ledger knows nothing of them.
 */
#include "ui/mallow/listeners/UGUIMsgHandler.h"

#include "engine/resources/Registration.h"
#include "engine/ui/controls/Selectable.h"
#include "ui/mallow/listeners/UGUIEventListener.h"

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<UGUIMsgHandler, engine::Behaviour>("MallowFramework.UGUIMsgHandler");
}

ListenerHooks UGUIMsgHandler::CurrentHooks() const
{
    ListenerHooks h;
    h.onClick = onClick.Handlers();
    h.onDown = onDown.Handlers();
    h.onUp = onUp.Handlers();
    h.onDownDetail = onDownDetail.Handlers();
    h.onUpDetail = onUpDetail.Handlers();
    h.onEnter = onEnter.Handlers();
    h.onExit = onExit.Handlers();
    h.onDrop = onDrop.Handlers();
    h.onBeginDrag = onBeginDrag.Handlers();
    h.onDrag = onDrag.Handlers();
    h.onEndDrag = onEndDrag.Handlers();
    h.onSelect = onSelect.Handlers();
    h.onDeSelect = onDeSelect.Handlers();
    h.onScroll = onScroll.Handlers();
    h.onCancel = onCancel.Handlers();
    h.onSubmit = onSubmit.Handlers();
    h.onMove = onMove.Handlers();
    h.onUpdateSelected = onUpdateSelected.Handlers();
    h.onInitializePotentialDrag = onInitializePotentialDrag.Handlers();
    h.onEvent = onEvent.Handlers();
    h.onStrValueChange = onStrValueChange.Handlers();
    h.onEditEnd = onEditEnd.Handlers();
    h.onBoolValueChange = onBoolValueChange.Handlers();
    h.onFloatValueChange = onFloatValueChange.Handlers();
    return h;
}

void UGUIMsgHandler::AttachListener(engine::GameObject* obj)
{
    for (engine::TableView* table : ListenerWiring::TableViewsBelow(obj)) {
        AddOtherEventListener(table);
    }
    for (engine::Selectable* control : ListenerWiring::ControlsBelow(obj)) {
        // A button inside a table cell is passed over here, while a button beside the table gets a
        // listener. The search upwards for a cell starts from the control's own object.
        if (control->GetGameObject()->GetComponentInParent<engine::TableViewCell>(true) == nullptr) {
            AddEventaHandler(control);
        }
    }
}

void UGUIMsgHandler::UnAttachListener(engine::GameObject* obj)
{
    for (engine::TableView* table : ListenerWiring::TableViewsBelow(obj)) {
        RemoveOtherEventListener(table);
    }
    for (engine::Selectable* control : ListenerWiring::ControlsBelow(obj)) {
        RemoveEventHandler(control->GetGameObject());
    }
}

void UGUIMsgHandler::RemoveEventHandler(engine::GameObject* obj)
{
    // Ownership is checked first because UnAttachListener passes in every control it finds,
    // including those in table cells that AttachListener skipped.
    if (ListenerWiring::Owns(obj, this)) {
        ledger_.RemoveAll(obj);
    }
}

void UGUIMsgHandler::AddEventaHandler(engine::Selectable* control)
{
    if (control == nullptr) {
        return;
    }
    // Claim can yield no listener, and then nothing is appended. The handlers are collected afresh
    // for each control, at the moment it is attached.
    if (UGUIEventListener* listener = ListenerWiring::Claim(control, this)) {
        ListenerWiring::Append(ledger_, *listener, CurrentHooks());
    }
}

void UGUIMsgHandler::AddOtherEventListener(engine::TableView* tableView)
{
    if (tableView == nullptr) {
        return;
    }
    tableView->SetOnCellInit(onTableviewCellInit);
    tableView->SetOnCellClick(onTableviewClick);
    tableView->SetOnCellPress(onTableviewPress);
}

void UGUIMsgHandler::OnDestroy()
{
    // Reaches listeners on objects that were never passed to UnAttachListener, so none of them
    // keeps a callback this hub appended.
    ledger_.RemoveEverything();
}

void UGUIMsgHandler::RemoveOtherEventListener(engine::TableView* tableView)
{
    if (tableView != nullptr) {
        tableView->SetOnCellInit(nullptr);
    }
}

} // namespace MallowFramework
