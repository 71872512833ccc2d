#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"

class UIPanel;
namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace UIFramework {

/// A sticky header: while the header's home parent scrolls up past the place where the header started, the header
/// moves into this object (the holder, placed at the top of the view) and stays there; scrolled back, it returns to
/// its home parent. The start place is measured one frame after creation, or one frame after each opening of
/// `releatePanel` when one is set (so that the panel's layout and animations have placed the header).
class AutoStickToTop : public engine::Behaviour
{
public:
    /// The panel whose openings restart the measuring, or none.
    engine::Ref<UIPanel> releatePanel;
    /// The header.
    engine::Ref<engine::RectTransform> target;

    /// Starts the measuring, now or at each opening of the panel.
    void Awake() override;
    /// Stops listening to the panel.
    void OnDestroy() override;
    /// Moves the header between its home parent and the holder when the stuck state changes.
    void Update() override;

    /// Whether the header sits in the holder.
    bool IsStuck() const { return _bStickToTop; }
    /// The home parent's world y from which the header sticks.
    float TopY() const { return _topY; }

    ENGINE_FIELDS_DERIVED(AutoStickToTop, engine::Behaviour, releatePanel, target)

private:
    void StartSetUp();
    engine::Coroutine SetUp();

    engine::Ref<engine::RectTransform> _holder;
    engine::Ref<engine::RectTransform> _homeParent;
    engine::Ref<UIPanel> _listenedPanel;
    float _topY = 0.0f;
    bool _bStickToTop = false;
    bool _bInit = false;
};

} // namespace UIFramework
