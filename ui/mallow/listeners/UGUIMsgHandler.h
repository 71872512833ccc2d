#pragma once

#include "core/base/MarkedFields.h"
#include "core/mallow/roles/UIEventHandlers.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/controls/TableView.h"
#include "ui/mallow/listeners/IUGUIEventHandler.h"
#include "ui/mallow/listeners/ListenerWiring.h"

#include <string>

namespace engine {
class Selectable;
}

namespace MallowFramework {

/// A hub that attaches listeners to every control below a panel and forwards their events to the callbacks set on
/// it. Table views below take its three table-view callbacks in place of their own, and controls inside a table
/// view's cells are left to the table. The callbacks are copied onto the listeners when they are attached, so
/// callbacks set later do not reach listeners attached before.
class UGUIMsgHandler : public engine::Behaviour, public IUGUIEventHandler
{
public:
    using NameEvent = engine::Event<const std::string&>;
    using DetailEvent = engine::Event<const std::string&, engine::Vector2, engine::Vector2>;

    NameEvent onClick, onDown, onUp, onEnter, onInitializePotentialDragHandle, onUpdateSelected, onMove, onSubmit,
        onCancel, onScroll, onDeSelect, onSelect;
    DetailEvent onEndDrag, onDrag, onBeginDrag;
    NameEvent onDrop, onExit;
    engine::Event<const std::string&, const std::string&> onStrValueChange;
    engine::Event<const std::string&, int> onIntValueChange;
    engine::Event<const std::string&, engine::Vector2> onRectValueChange;
    engine::Event<const std::string&, float> onFloatValueChange;
    engine::Event<const std::string&, bool> onBoolValueChange;
    engine::Event<const std::string&, const std::string&> onEditEnd;
    NameEvent onInitializePotentialDrag;
    DetailEvent onUpDetail, onDownDetail;
    /// The table views' callbacks: a cell made ready, clicked, pressed.
    engine::TableView::CellCallback onTableviewCellInit;
    engine::TableView::CellCallback onTableviewClick;
    engine::TableView::CellCallback onTableviewPress;
    engine::Event<const std::string&> onEvent;

    /// Table views below take this hub's table-view callbacks; every other control below gets a listener.
    void AttachListener(engine::GameObject* obj) override;
    /// Table views below lose their cell-init callback; every control below loses this hub's callbacks.
    void UnAttachListener(engine::GameObject* obj) override;
    /// Takes off what this hub appended to the object's listeners, when it owns them.
    void RemoveEventHandler(engine::GameObject* obj) override;
    /// The listener rule for one control, then this hub's current callbacks appended.
    void AddEventaHandler(engine::Selectable* control);
    /// The table view takes this hub's three callbacks.
    void AddOtherEventListener(engine::TableView* tableView);
    /// Clears the table view's cell-init callback.
    void RemoveOtherEventListener(engine::TableView* tableView);

    /// Takes off every callback this hub appended.
    void OnDestroy() override;

    ENGINE_FIELDS_INHERIT(UGUIMsgHandler, engine::Behaviour)
    EVENT_FIELDS(onClick, onDown, onUp, onEnter, onInitializePotentialDragHandle, onUpdateSelected, onMove, onSubmit,
                 onCancel, onScroll, onDeSelect, onSelect, onEndDrag, onDrag, onBeginDrag, onDrop, onExit,
                 onStrValueChange, onIntValueChange, onRectValueChange, onFloatValueChange, onBoolValueChange,
                 onEditEnd, onInitializePotentialDrag, onUpDetail, onDownDetail, onTableviewCellInit, onTableviewClick,
                 onTableviewPress, onEvent)

private:
    ListenerHooks CurrentHooks() const;

    CallbackLedger ledger_;
};

} // namespace MallowFramework
