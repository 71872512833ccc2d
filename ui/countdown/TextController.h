#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

/// Scrolls the content of the scroll view on its object upwards for ever (credits style): `speed` units every
/// frame, whatever the frame's length, back to the top once the content's end has come into view.
class TextController : public engine::Behaviour
{
public:
    /// Units the content rises per frame.
    float speed = 0.3f;

    /// Finds the scroll view and its own rectangle.
    void Start() override;
    /// Moves the content, and jumps back to the start at its end.
    void Update() override;

    ENGINE_FIELDS_DERIVED(TextController, engine::Behaviour, speed)

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _rect;
};
