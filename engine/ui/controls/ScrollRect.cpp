#include "engine/ui/controls/ScrollRect.h"

#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventRegistry.h"

#include <cmath>

namespace engine {

namespace {

Vector2 ToVector2(const Vector3& v)
{
    return Vector2(v.x, v.y);
}

} // namespace

RectTransform* ScrollRect::ViewRect() const
{
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return GetGameObject() ? GetGameObject()->GetRectTransform() : nullptr;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar)
{
    LinkScrollbars(false);
    horizontalScrollbar = bar;
    scrollbarsDirty_ = true;
    if (IsActiveAndEnabled()) {
        LinkScrollbars(true);
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar)
{
    LinkScrollbars(false);
    verticalScrollbar = bar;
    scrollbarsDirty_ = true;
    if (IsActiveAndEnabled()) {
        LinkScrollbars(true);
    }
}

void ScrollRect::LinkScrollbars(bool link)
{
    if (!link) {
        if (Scrollbar* h = linkedHorizontal_.Get()) {
            h->onValueChanged.Remove(Action<float>(this, &ScrollRect::OnHorizontalScrollbar));
        }
        if (Scrollbar* v = linkedVertical_.Get()) {
            v->onValueChanged.Remove(Action<float>(this, &ScrollRect::OnVerticalScrollbar));
        }
        linkedHorizontal_.Reset();
        linkedVertical_.Reset();
        linked_ = false;
        return;
    }
    if (linked_) {
        return;
    }
    linked_ = true;
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        h->onValueChanged.Add(Action<float>(this, &ScrollRect::OnHorizontalScrollbar));
        linkedHorizontal_ = h;
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->onValueChanged.Add(Action<float>(this, &ScrollRect::OnVerticalScrollbar));
        linkedVertical_ = v;
    }
}

void ScrollRect::OnEnable()
{
    LinkScrollbars(true);
    hasRebuiltLayout_ = false;
    scrollbarsDirty_ = true;
}

void ScrollRect::OnDisable()
{
    LinkScrollbars(false);
    dragging_ = false;
    scrolling_ = false;
    hasRebuiltLayout_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (hasRebuiltLayout_) {
        return;
    }
    hasRebuiltLayout_ = true;
    // Content sized by layout is measured before its first use; views enabled together share one update.
    detail::EventRegistry* registry = detail::EventRegistry::Get();
    if (registry && registry->forcedUpdateFrame == Time::FrameCount()) {
        return;
    }
    if (registry) {
        registry->forcedUpdateFrame = Time::FrameCount();
    }
    Canvas::ForceUpdateCanvases();
}

Bounds ScrollRect::GetBounds() const
{
    const RectTransform* c = content.Get();
    const RectTransform* view = ViewRect();
    if (!c || !view) {
        return Bounds();
    }
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = view->WorldToLocalMatrix();
    Vector3 vMin(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 vMax(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : corners) {
        const Vector3 v = toView.MultiplyPoint3x4(corner);
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    Bounds b(vMin, Vector3::zero);
    b.Encapsulate(vMax);
    return b;
}

bool ScrollRect::ViewCollapsed() const
{
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return false;
    }
    const float det = view->LocalToWorldMatrix().Determinant();
    return det == 0.0f || !std::isfinite(1.0f / det);
}

namespace {

// Content smaller than the view counts as the view's size, grown from its pivot: it can then only scroll when it is
// larger than the view.
void AdjustBounds(const Bounds& viewBounds, const Vector2& contentPivot, Vector3& contentSize, Vector3& contentPos)
{
    const Vector3 excess = viewBounds.Size() - contentSize;
    if (excess.x > 0.0f) {
        contentPos.x -= excess.x * (contentPivot.x - 0.5f);
        contentSize.x = viewBounds.Size().x;
    }
    if (excess.y > 0.0f) {
        contentPos.y -= excess.y * (contentPivot.y - 0.5f);
        contentSize.y = viewBounds.Size().y;
    }
}

} // namespace

void ScrollRect::UpdateBounds()
{
    const RectTransform* view = ViewRect();
    if (!view) {
        return;
    }
    const Rect vr = view->GetRect();
    viewBounds_ = Bounds(Vector3(vr.Center().x, vr.Center().y, 0.0f), Vector3(vr.width, vr.height, 0.0f));
    contentBounds_ = GetBounds();
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    Vector3 contentSize = contentBounds_.Size();
    Vector3 contentPos = contentBounds_.center;
    const Vector2 pivot = c->Pivot();
    AdjustBounds(viewBounds_, pivot, contentSize, contentPos);
    contentBounds_.SetSize(contentSize);
    contentBounds_.center = contentPos;

    // Clamped content that shrank is brought back inside by LateUpdate.
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset = Vector2::zero;
    if (movementType == engine::MovementType::Unrestricted) {
        return offset;
    }
    Vector2 cMin = ToVector2(contentBounds_.Min());
    Vector2 cMax = ToVector2(contentBounds_.Max());
    const Vector2 vMin = ToVector2(viewBounds_.Min());
    const Vector2 vMax = ToVector2(viewBounds_.Max());
    if (horizontal) {
        cMin.x += delta.x;
        cMax.x += delta.x;
        const float maxOffset = vMax.x - cMax.x;
        const float minOffset = vMin.x - cMin.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        cMin.y += delta.y;
        cMax.y += delta.y;
        const float maxOffset = vMax.y - cMax.y;
        const float minOffset = vMin.y - cMin.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    return (1.0f - (1.0f / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    // A finger on a gliding list stops it.
    velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                             eventData.PressEventCamera(), pointerStartLocalCursor_);
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!dragging_ || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content) {
        return;
    }
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), localCursor)) {
        return;
    }
    UpdateBounds();
    const Vector2 pointerDelta = localCursor - pointerStartLocalCursor_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    // Past the edges the content follows the finger less and less.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == engine::MovementType::Elastic) {
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up moves the content down, showing what is above.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) {
        scrolling_ = true;
    }
    Vector2 position = content->AnchoredPosition();
    position += delta * scrollSensitivity;
    if (movementType == engine::MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    if (ViewCollapsed()) {
        // Bounds read through a collapsed view are meaningless: the spring would throw the content, and the glide
        // carry it on once the view has grown back.
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (deltaTime > 0.0f) {
        if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
            Vector2 position = c->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == engine::MovementType::Elastic && offset[axis] != 0.0f) {
                    // Spring back inside.
                    float speed = velocity_[axis];
                    float smoothTime = elasticity;
                    if (scrolling_) {
                        smoothTime *= 3.0f;
                    }
                    position[axis] =
                        Mathf::SmoothDamp(c->AnchoredPosition()[axis], c->AnchoredPosition()[axis] + offset[axis],
                                          speed, smoothTime, Mathf::Infinity, deltaTime);
                    if (Mathf::Abs(speed) < 1.0f) {
                        speed = 0.0f;
                    }
                    velocity_[axis] = speed;
                } else if (inertia) {
                    velocity_[axis] *= Mathf::Pow(decelerationRate, deltaTime);
                    if (Mathf::Abs(velocity_[axis]) < 1.0f) {
                        velocity_[axis] = 0.0f;
                    }
                    position[axis] += velocity_[axis] * deltaTime;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movementType == engine::MovementType::Clamped) {
                offset = CalculateOffset(position - c->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            const Vector2 newVelocity = (c->AnchoredPosition() - prevPosition_) / deltaTime;
            velocity_ = Vector2::Lerp(velocity_, newVelocity, deltaTime * 10.0f);
        }
    }
    if (scrollbarsDirty_) {
        // New scrollbars show the view at once, before anything moves.
        scrollbarsDirty_ = false;
        UpdateScrollbars(offset);
    }
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        c->AnchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData()
{
    const RectTransform* c = content.Get();
    prevPosition_ = c ? c->AnchoredPosition() : Vector2::zero;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset)
{
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        const float cw = contentBounds_.Size().x;
        h->SetSize(cw > 0.0f ? Mathf::Clamp01((viewBounds_.Size().x - Mathf::Abs(offset.x)) / cw) : 1.0f);
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        const float ch = contentBounds_.Size().y;
        v->SetSize(ch > 0.0f ? Mathf::Clamp01((viewBounds_.Size().y - Mathf::Abs(offset.y)) / ch) : 1.0f);
        v->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::UpdateScrollbarVisibility()
{
    const auto apply = [this](Scrollbar* bar, ScrollbarVisibility visibility, int axis, bool enabledAxis,
                              float spacing) {
        if (!bar) {
            return;
        }
        bool show = true;
        if (visibility != ScrollbarVisibility::Permanent) {
            show = enabledAxis && contentBounds_.Size()[axis] > viewBounds_.Size()[axis] + 0.01f;
        }
        GameObject* go = bar->GetGameObject();
        if (go->ActiveSelf() != show) {
            go->SetActive(show);
        }
        if (visibility == ScrollbarVisibility::AutoHideAndExpandViewport && viewport) {
            // The viewport gives up the bar's room (and its spacing) while the bar shows.
            const RectTransform* barRect = go->GetRectTransform();
            const float room = show && barRect ? barRect->GetRect().Size()[1 - axis] + spacing : 0.0f;
            Vector2 offsetMax = viewport->OffsetMax();
            Vector2 offsetMin = viewport->OffsetMin();
            if (axis == 0) {
                offsetMin.y = room; // a horizontal bar along the bottom
            } else {
                offsetMax.x = -room; // a vertical bar along the right
            }
            viewport->SetOffsetMin(offsetMin);
            viewport->SetOffsetMax(offsetMax);
        }
    };
    apply(horizontalScrollbar.Get(), horizontalScrollbarVisibility, 0, horizontal, horizontalScrollbarSpacing);
    apply(verticalScrollbar.Get(), verticalScrollbarVisibility, 1, vertical, verticalScrollbarSpacing);
}

Vector2 ScrollRect::NormalizedPosition() const
{
    return Vector2(HorizontalNormalizedPosition(), VerticalNormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(const Vector2& value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float cw = contentBounds_.Size().x;
    const float vw = viewBounds_.Size().x;
    if (cw <= vw || Mathf::Approximately(cw, vw)) {
        return viewBounds_.Min().x > contentBounds_.Min().x ? 1.0f : 0.0f;
    }
    return (viewBounds_.Min().x - contentBounds_.Min().x) / (cw - vw);
}

float ScrollRect::VerticalNormalizedPosition() const
{
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float ch = contentBounds_.Size().y;
    const float vh = viewBounds_.Size().y;
    if (ch <= vh || Mathf::Approximately(ch, vh)) {
        return viewBounds_.Min().y > contentBounds_.Min().y ? 1.0f : 0.0f;
    }
    return (viewBounds_.Min().y - contentBounds_.Min().y) / (ch - vh);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hiddenLength = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    const float contentBoundsMinPosition = viewBounds_.Min()[axis] - value * hiddenLength;
    const float newAnchored = c->AnchoredPosition()[axis] + contentBoundsMinPosition - contentBounds_.Min()[axis];
    Vector2 anchored = c->AnchoredPosition();
    if (Mathf::Abs(anchored[axis] - newAnchored) > 0.01f) {
        anchored[axis] = newAnchored;
        c->SetAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

} // namespace engine
