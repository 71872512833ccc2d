/*
 * Trims a raw image's texture to a slider's value each time the image's own rectangle changes
 * size. The resize event is the only trigger: Awake subscribes to it, and the handler finds the
 * slider on its first run and keeps it.
 */
#include "ui/components/GridBloodImage.h"

#include "engine/base/Rect.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Slider.h"

namespace ArcadeFramework {

namespace {

const auto kRegistration =
    engine::RegisterComponent<GridBloodImage, engine::Behaviour>("ArcadeFramework.GridBloodImage");

} // namespace

void GridBloodImage::Awake()
{
    if (engine::RectTransform* rect = GetGameObject()->GetRectTransform()) {
        rect->OnDimensionsChanged().Add(engine::Action<>(this, &GridBloodImage::OnRectTransformDimensionsChange));
    }
}

void GridBloodImage::OnDestroy()
{
    if (engine::RectTransform* rect = GetGameObject()->GetRectTransform()) {
        // Built from the same object and method as in Awake, so that it names the same
        // subscription.
        rect->OnDimensionsChanged().Remove(engine::Action<>(this, &GridBloodImage::OnRectTransformDimensionsChange));
    }
}

void GridBloodImage::OnRectTransformDimensionsChange()
{
    if (!_sliderSearched) {
        // Set before the search, so a failed lookup is not repeated on every resize.
        _sliderSearched = true;
        engine::Transform* parent = GetTransform()->Parent();
        engine::Transform* grand = parent != nullptr ? parent->Parent() : nullptr;
        if (grand != nullptr) {
            _slider = grand->GetGameObject()->GetComponent<engine::Slider>();
        }
    }
    engine::Slider* slider = _slider.Get();
    auto* raw = GetGameObject()->GetComponent<engine::RawImage>();
    if (slider == nullptr || raw == nullptr) {
        return;
    }
    // A slider value of 0.6 shows the left 60 percent of the texture's width at full height.
    raw->SetUvRect(engine::Rect(0.0f, 0.0f, slider->Value(), 1.0f));
}

} // namespace ArcadeFramework
