#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/EventInterfaces.h"

/// Logs "Test Click" when its object is clicked (for checking touch routing on a screen).
class ClickObject : public engine::Behaviour, public engine::IPointerClickHandler
{
public:
    /// Logs the click.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    ENGINE_FIELDS_INHERIT(ClickObject, engine::Behaviour)
};
