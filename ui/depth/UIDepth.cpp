#include "ui/depth/UIDepth.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace {

const auto kRegistration = engine::RegisterComponent<UIDepth, engine::Behaviour>("UIDepth");

} // namespace

void UIDepth::Awake()
{
    ApplyOrder();
}

void UIDepth::SetDepth(UIDepthType depth)
{
    _depth = depth;
    ApplyOrder();
}

void UIDepth::SetSortingOrder(int32_t order)
{
    _sortingOrder = order;
    ApplyOrder();
}

int32_t UIDepth::EffectiveSortingOrder() const
{
    return _sortingOrder >= 0 ? _sortingOrder : static_cast<int32_t>(_depth);
}

void UIDepth::SetNeedRaycaster(bool need)
{
    _needRaycaster = need;
    if (!need) {
        RemoveRaycaster();
        return;
    }
    if (engine::Canvas* canvas = _canvas.Get(); canvas != nullptr && !canvas->IsDestroying()) {
        AddRaycaster();
    }
}

void UIDepth::RemoveAll()
{
    RemoveRaycaster();
    if (engine::Canvas* canvas = _canvas.Get()) {
        engine::Object::Destroy(canvas);
    }
    _canvas.Reset();
}

void UIDepth::ApplyOrder()
{
    engine::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr || canvas->IsDestroying()) {
        // GetComponent passes over a canvas that RemoveAll destroyed this frame.
        canvas = GetGameObject()->GetOrAddComponent<engine::Canvas>();
        _canvas = canvas;
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(EffectiveSortingOrder());
    // A canvas that sorts on its own takes touches in its layer only through a hit-tester of its own, so one that
    // comes back after RemoveAll brings its hit-tester back too.
    if (_needRaycaster) {
        AddRaycaster();
    }
}

void UIDepth::AddRaycaster()
{
    engine::GraphicRaycaster* raycaster = _rayCaster.Get();
    if (raycaster != nullptr && !raycaster->IsDestroying()) {
        return;
    }
    _rayCaster = GetGameObject()->GetOrAddComponent<engine::GraphicRaycaster>();
}

void UIDepth::RemoveRaycaster()
{
    if (engine::GraphicRaycaster* raycaster = _rayCaster.Get()) {
        engine::Object::Destroy(raycaster);
    }
    _rayCaster.Reset();
}
