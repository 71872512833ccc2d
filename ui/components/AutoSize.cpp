/*
 * Recomputes a rectangle's size from its direct children and passes the change up the hierarchy.
 * Start caches the references and opens the gate for the two layout callbacks, which both run the
 * same full computation for both axes. Each sizing writes its own rectangle first and then calls
 * the parent's, so a change deep down climbs one level at a time.
 */
#include "ui/components/AutoSize.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace {

const auto kRegistration =
    engine::RegisterComponent<AutoSize, engine::Behaviour>("AutoSize").Method("UpdateSize", &AutoSize::UpdateSize);

} // namespace

void AutoSize::Start()
{
    // A second call must not repeat the lookups; the flag also keeps layout passes that arrive
    // before Start from sizing.
    if (_init) {
        return;
    }
    engine::GameObject* go = GetGameObject();
    _rect = go->GetRectTransform();
    _layoutGroup = go->GetComponent<engine::LayoutGroup>();
    if (engine::GameObject* parent = go->ParentObject()) {
        _parentAutoSize = parent->GetComponent<AutoSize>();
    }
    _init = true;
    UpdateSize();
}

void AutoSize::SetLayoutHorizontal()
{
    if (_init) {
        UpdateSize();
    }
}

void AutoSize::SetLayoutVertical()
{
    if (_init) {
        UpdateSize();
    }
}

// Widths and heights are both added up: two active children of 100 by 30 give 200 by 60, and a
// padding of 5 on each side makes that 210 by 70.
void AutoSize::UpdateSize()
{
    engine::RectTransform* rect = _rect.Get();
    // Without a cached rectangle, as before Start, a direct call does nothing.
    if (rect == nullptr || _updating) {
        return;
    }
    _updating = true;
    float height = 0.0f;
    float width = 0.0f;
    engine::Transform* t = GetTransform();
    const int count = t->ChildCount();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* child = t->GetChild(i)->GetGameObject();
        engine::RectTransform* childRect = child->GetRectTransform();
        if (childRect == nullptr || !child->ActiveSelf()) {
            continue;
        }
        // The fitter has to run before the child's rectangle is read below, or the sum would use
        // its old size.
        if (auto* fitter = child->GetComponent<engine::ContentSizeFitter>()) {
            if (autoHorizontal) {
                fitter->SetLayoutHorizontal();
            }
            if (autoVertical) {
                fitter->SetLayoutVertical();
            }
        }
        const engine::Rect r = childRect->GetRect();
        float h = r.height;
        float w = r.width;
        auto* element = child->GetComponent<engine::LayoutElement>();
        // The preferred width is looked at only when the preferred height wins: for a child of 80
        // by 30 that prefers height 50 and width -1, this counts 80 by 50.
        if (element != nullptr && element->PreferredHeight() > r.height) {
            h = element->PreferredHeight();
            // An unset preferred width (negative) keeps the child's own width.
            if (element->PreferredWidth() >= 0.0f) {
                w = element->PreferredWidth();
            }
        }
        if (element == nullptr || !element->IgnoreLayout()) {
            height += h;
            width += w;
        }
    }
    // This tests for no children at all; if there are children but all are inactive, the sums stay
    // 0.
    if (count == 0) {
        const engine::Rect r = rect->GetRect();
        auto* element = GetGameObject()->GetComponent<engine::LayoutElement>();
        // Unset preferred sizes (negative) fall back to the rectangle's.
        height += element != nullptr && element->PreferredHeight() >= 0.0f ? element->PreferredHeight() : r.height;
        width += element != nullptr && element->PreferredWidth() >= 0.0f ? element->PreferredWidth() : r.width;
    }
    if (engine::LayoutGroup* group = _layoutGroup.Get()) {
        const engine::RectOffset& padding = group->Padding();
        height += static_cast<float>(padding.top + padding.bottom);
        width += static_cast<float>(padding.left + padding.right);
    }
    if (autoHorizontal) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    }
    if (autoVertical) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
    }
    _updating = false;
    // The parent reads this object's rectangle, so it runs only after the new size is set.
    if (AutoSize* parent = _parentAutoSize.Get()) {
        parent->UpdateSize();
    }
}
