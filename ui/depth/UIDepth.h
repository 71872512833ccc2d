#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Canvas;
class GraphicRaycaster;
} // namespace engine

/// The UI's drawing layers; the value is the layer's sorting order.
enum class UIDepthType : int32_t
{
    UIPage = 0,
    UIWindow = 10,
    UITop = 20,
    UIPopup = 30,
    UIBlocker = 40,
    UIFx = 50,
};
ENGINE_ENUM_NAMES(UIDepthType, UIPage, UIWindow, UITop, UIPopup, UIBlocker, UIFx)

/// Lifts a part of the UI onto its own drawing layer: a nested canvas on the same object that sorts on its own,
/// at `_sortingOrder` when that is 0 or more, else at the order of `_depth`, with its own touch hit-tester while
/// `_needRaycaster` is set (a canvas that sorts on its own is hit-tested in its layer only through its own). The
/// tutorial lifts the element it points at this way and takes the layer away again with RemoveAll.
class UIDepth : public engine::Behaviour
{
public:
    /// Gets or adds the nested canvas, turns its own sorting on, applies the order and, when hit-testing is wanted,
    /// gets or adds the canvas's hit-tester.
    void Awake() override;

    /// The layer.
    UIDepthType Depth() const { return _depth; }
    /// Stores the layer and applies the order again.
    void SetDepth(UIDepthType depth);
    /// The explicit sorting order (negative: the layer's).
    int32_t SortingOrder() const { return _sortingOrder; }
    /// Stores the explicit order and applies the order again.
    void SetSortingOrder(int32_t order);
    /// The order the canvas draws at: `_sortingOrder` when 0 or more, else the layer's.
    int32_t EffectiveSortingOrder() const;
    /// Whether the layer takes part in touch hit-testing.
    bool NeedRaycaster() const { return _needRaycaster; }
    /// True: gets or adds the hit-tester of the held canvas (it comes with the canvas when none is held). False:
    /// destroys the held hit-tester and forgets it.
    void SetNeedRaycaster(bool need);
    /// Destroys the hit-tester and the nested canvas this component holds and forgets both: the element draws and
    /// is hit-tested with its parent again.
    void RemoveAll();
    /// The nested canvas, or null.
    engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    /// The canvas's hit-tester, or null.
    engine::GraphicRaycaster* GetRaycaster() const { return _rayCaster.Get(); }

    ENGINE_FIELDS_DERIVED(UIDepth, engine::Behaviour, _depth, _sortingOrder, _needRaycaster)

private:
    void ApplyOrder();
    void AddRaycaster();
    void RemoveRaycaster();

    UIDepthType _depth = UIDepthType::UIPage;
    int32_t _sortingOrder = -1;
    bool _needRaycaster = true;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GraphicRaycaster> _rayCaster;
};
