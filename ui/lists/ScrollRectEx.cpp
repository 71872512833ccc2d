#include "ui/lists/ScrollRectEx.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerEvent.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/lists/ScrollRectItem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const auto kRegistration = engine::RegisterComponent<ScrollRectEx, engine::Behaviour>("ScrollRectEx")
                               .Method("Init", &ScrollRectEx::Init)
                               .Method("UpdateItem", &ScrollRectEx::UpdateItem)
                               .Method("SetItemValueData", &ScrollRectEx::SetItemValueData);

// Glides of the snap move this many units per second.
constexpr float kSnapSpeed = 1000.0f;

} // namespace

void ScrollRectEx::Start()
{
    if (isInitStar) {
        SetMaxCount(10);
        Init();
    }
}

void ScrollRectEx::OnDestroy()
{
    _snap.Kill();
    _glide.Kill();
    if (_glideTimer) {
        if (Foundation::Timer* timers = Foundation::Timer::Instance()) {
            timers->DestroyTimer(_glideTimer);
        }
        _glideTimer.reset();
    }
}

engine::RectTransform* ScrollRectEx::ContentRect() const
{
    if (engine::RectTransform* content = _content.Get()) {
        return content;
    }
    engine::ScrollRect* scroll = _scrollRect.Get();
    return scroll != nullptr ? scroll->Content() : nullptr;
}

engine::RectTransform* ScrollRectEx::ViewRect() const
{
    engine::ScrollRect* scroll = _scrollRect.Get();
    return scroll != nullptr ? scroll->ViewRect() : GetGameObject()->GetRectTransform();
}

void ScrollRectEx::UpdateContne(int32_t count)
{
    if (engine::RectTransform* content = ContentRect()) {
        for (int i = content->ChildCount() - 1; i >= 1; --i) {
            engine::GameObject* cell = content->GetChild(i)->GetGameObject();
            // Hidden now: the object itself goes at the end of the frame.
            cell->SetActive(false);
            engine::Object::Destroy(cell);
        }
    }
    _itemList.clear();
    SetMaxCount(count);
}

void ScrollRectEx::SetMaxCount(int32_t value)
{
    _maxCount = value;
    AddItem(std::min(viewCount, value));
    _dataCount = viewCount;
    UpdateTotalWidth();
    Init();
}

void ScrollRectEx::SetDataCount(int32_t value)
{
    _dataCount = value;
    UpdateTotalWidth();
}

void ScrollRectEx::AddItem(int32_t n)
{
    engine::RectTransform* content = nullptr;
    if (engine::Transform* found = GetTransform()->Find("Viewport/Content")) {
        content = found->GetGameObject()->GetRectTransform();
    }
    if (content == nullptr) {
        content = ContentRect();
    }
    if (content == nullptr || content->ChildCount() == 0) {
        if (!_reportedNoCell && n > 0) {
            _reportedNoCell = true;
            engine::Log::Error("ScrollRectEx on \"" + GetGameObject()->Name() +
                               "\" has no cell template (the content's first child)");
        }
        return;
    }
    engine::GameObject* first = content->GetChild(0)->GetGameObject();
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject* cell = first;
        if (i > 0) {
            cell = engine::Instantiate(first, content);
            if (cell == nullptr) {
                continue;
            }
            cell->GetTransform()->SetLocalScale(engine::Vector3::one);
        }
        if (auto* item = cell->GetComponent<ScrollRectItem>()) {
            _itemList.emplace_back(item);
        }
    }
}

void ScrollRectEx::AddItem(bool repeat)
{
    if (!(repeat && static_cast<int32_t>(_itemList.size()) >= viewCount)) {
        const size_t before = _itemList.size();
        engine::RectTransform* content = ContentRect();
        if (content != nullptr && content->ChildCount() > 0) {
            engine::GameObject* cell = engine::Instantiate(content->GetChild(0)->GetGameObject(), content);
            if (cell != nullptr) {
                cell->GetTransform()->SetLocalScale(engine::Vector3::one);
                if (auto* item = cell->GetComponent<ScrollRectItem>()) {
                    _itemList.emplace_back(item);
                }
            }
        }
        if (!repeat && _itemList.size() > before && content != nullptr) {
            if (auto* fitter = content->GetGameObject()->GetComponent<engine::ContentSizeFitter>()) {
                fitter->SetEnabled(false);
                const engine::Ref<engine::ContentSizeFitter> ref(fitter);
                engine::tween::DelayedCall(
                    0.05f,
                    [ref] {
                        if (engine::ContentSizeFitter* f = ref.Get()) {
                            f->SetEnabled(true);
                        }
                    },
                    false)
                    .SetTarget(fitter);
            }
        }
    }
    for (int32_t i = std::max(0, _index); i < static_cast<int32_t>(_itemList.size()); ++i) {
        CreateItem(i);
    }
}

void ScrollRectEx::Listen()
{
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->onValueChanged.Add(engine::Action<engine::Vector2>(this, &ScrollRectEx::OnValueChange));
    }
}

void ScrollRectEx::StopListening()
{
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->onValueChanged.Clear();
    }
}

void ScrollRectEx::Init()
{
    _index = -1;
    if (engine::RectTransform* content = ContentRect()) {
        content->SetAnchoredPosition(engine::Vector2::zero);
    }
    StopListening();
    Listen();
    InitData();
}

void ScrollRectEx::InitData()
{
    if (_index == 0) {
        return;
    }
    _index = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(_itemList.size()); ++i) {
        CreateItem(i);
    }
}

void ScrollRectEx::CreateItem(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(_itemList.size())) {
        return;
    }
    if (ScrollRectItem* item = _itemList[static_cast<size_t>(index)].Get()) {
        item->Init();
        item->SetScroller(this);
        item->SetIndex(index);
    }
}

engine::Vector3 ScrollRectEx::GetPosition(int32_t i) const
{
    switch (_movement) {
    case Arrangement::Horizontal:
        return engine::Vector3(static_cast<float>(i * (cellPadiding + cellWidth)), 0.0f, 0.0f);
    case Arrangement::Vertical:
        return engine::Vector3(0.0f, static_cast<float>(-i * (cellHeight + cellPadiding)), 0.0f);
    }
    return engine::Vector3::zero;
}

void ScrollRectEx::UpdateTotalWidth()
{
    engine::RectTransform* content = ContentRect();
    if (content == nullptr) {
        return;
    }
    const int32_t n = _dataCount;
    engine::Vector2 size = content->SizeDelta();
    if (_movement == Arrangement::Horizontal) {
        size.x = static_cast<float>(cellPadiding * (n - 1) + n * cellWidth);
    } else if (_movement == Arrangement::Vertical) {
        size.y = static_cast<float>(cellHeight * n + cellPadiding * (n - 1));
    }
    content->SetSizeDelta(size);
}

int32_t ScrollRectEx::GetPosIndex() const
{
    engine::RectTransform* content = ContentRect();
    if (content == nullptr) {
        return 0;
    }
    const engine::Vector2 at = content->AnchoredPosition();
    if (_movement == Arrangement::Horizontal) {
        return static_cast<int32_t>(std::floor(at.x / static_cast<float>(-(cellPadiding + cellWidth))));
    }
    if (_movement == Arrangement::Vertical) {
        return static_cast<int32_t>(std::floor(at.y / static_cast<float>(cellHeight + cellPadiding)));
    }
    return 0;
}

void ScrollRectEx::OnValueChange(engine::Vector2)
{
    engine::RectTransform* content = ContentRect();
    if (content == nullptr) {
        return;
    }
    if (_isCenter) {
        const engine::Vector2 at = content->AnchoredPosition();
        engine::ScrollRect* scroll = _scrollRect.Get();
        // A finger still on the list, or a glide of the snap, is not a list coming to rest; nor is a list resting
        // where the last snap put it.
        const bool dragging = scroll != nullptr && scroll->IsDragging();
        const bool resting = engine::Vector2::Distance(at, _lastFrameVec) < 1.0f || content->GetRect().width <= 0.0f;
        if (!dragging && !_snap.IsActive() && resting && engine::Vector2::Distance(at, _snapTarget) >= 1.0f) {
            if (scroll != nullptr) {
                scroll->StopMovement();
            }
            OnEndDrag(nullptr);
        } else {
            _lastFrameVec = at;
        }
    }

    const int32_t p = GetPosIndex();
    if (_maxCount < p + viewCount || p < 0 || p == _index) {
        return;
    }
    if (_index < p) {
        if (_dataCount >= _maxCount) {
            return;
        }
        ++_dataCount;
    } else {
        // Never shorter than the entries in view: a snapped list keeps its centred cell as CurIndex, one past the
        // first entry in view, and would otherwise shrink at every value change of its glide.
        _dataCount = std::max(_dataCount - 1, std::min(_maxCount, p + viewCount));
    }
    UpdateTotalWidth();
    if (!_isCenter) {
        _index += p > _index ? 1 : -1;
    }
    ReIndex(p);
}

void ScrollRectEx::ReIndex(int32_t p)
{
    for (size_t k = _itemList.size(); k-- > 0;) {
        ScrollRectItem* item = _itemList[k].Get();
        if (item == nullptr) {
            continue;
        }
        const int32_t index = item->Index();
        if (index < p) {
            item->SetIndex(index + viewCount);
        } else if (index >= p + viewCount) {
            item->SetIndex(index - viewCount);
        }
    }
}

void ScrollRectEx::OnEndDrag(engine::PointerEventData*)
{
    if (!_isCenter) {
        return;
    }
    engine::RectTransform* content = ContentRect();
    engine::RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) {
        return;
    }
    if (_dataCount != viewCount) {
        _dataCount = std::max(_dataCount, viewCount);
        UpdateTotalWidth();
    }
    const int32_t a = GetPosIndex();
    int32_t b = a + 2 < _maxCount ? a : _maxCount - 2;
    b = std::max(0, b);

    const engine::Vector3 cell = GetPosition(b + 1);
    float cx = cell.x;
    float cy = cell.y;
    const engine::Rect viewRect = view->GetRect();
    const engine::Rect contentRect = content->GetRect();
    if (_movement == Arrangement::Horizontal) {
        if (contentRect.width <= cx + viewRect.width) {
            cx = contentRect.width - viewRect.width - static_cast<float>(cellWidth / 2);
        } else {
            cx -= static_cast<float>(cellPadiding + cellWidth / 2);
        }
    } else if (_movement == Arrangement::Vertical) {
        if (contentRect.height <= viewRect.height - cy) {
            cy = viewRect.height - contentRect.height + static_cast<float>(cellHeight / 2);
        } else {
            cy += static_cast<float>(cellPadiding + cellHeight / 2);
        }
    }
    const engine::Vector2 target(-cx, -cy);
    // The glide alone moves the content: what is left of a fling would pull it off the cell.
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->StopMovement();
    }
    const float duration = engine::Vector2::Distance(content->AnchoredPosition(), target) / kSnapSpeed;
    _snap.Kill();
    _snapTarget = target;
    _snap = engine::tween::AnchorPos(content, target, duration);
    _index = b + 1;
    Tarnwood::EventDispatcher::Instance().TriggerEvent(
        Tarnwood::BaseEventArgs(Tarnwood::EnumEventType::Event_ScrollRectEx_OnDragEnd));
}

engine::Vector2 ScrollRectEx::ClampedTarget(int32_t i) const
{
    engine::Vector3 at = GetPosition(i);
    engine::RectTransform* content = ContentRect();
    engine::RectTransform* view = ViewRect();
    if (content != nullptr && view != nullptr) {
        const engine::Rect c = content->GetRect();
        const engine::Rect v = view->GetRect();
        if (_movement == Arrangement::Horizontal && c.width <= at.x + v.width) {
            at.x = c.width - v.width;
        } else if (_movement == Arrangement::Vertical && c.height <= v.height - at.y) {
            at.y = v.height - c.height;
        }
    }
    return engine::Vector2(-at.x, -at.y);
}

void ScrollRectEx::SetItemIndices(int32_t first)
{
    for (size_t k = 0; k < _itemList.size(); ++k) {
        if (ScrollRectItem* item = _itemList[k].Get()) {
            item->SetIndex(first + static_cast<int32_t>(k));
        }
    }
}

void ScrollRectEx::SetToIndex(int32_t index, int32_t apartCount)
{
    // An entry before the list's start (no entry found: -1) shows the list from its start.
    const int32_t i = std::max(0, index - apartCount);
    const int32_t f = std::max(0, viewCount + i < _maxCount ? i : _maxCount - viewCount);
    _dataCount = viewCount + f;
    UpdateTotalWidth();
    SetItemIndices(f);
    if (engine::RectTransform* content = ContentRect()) {
        content->SetAnchoredPosition(ClampedTarget(i));
    }
    _index = f;
}

void ScrollRectEx::SetIndexAnim(int32_t index, int32_t apartCount, engine::Action<> callback, float animTime,
                                engine::tween::Ease ease)
{
    StartGlide(index, apartCount, std::move(callback), animTime, ease, true, 0.05f,
               static_cast<int>(animTime / 0.05f) + 1);
}

void ScrollRectEx::SetIndexAnim(int32_t index, engine::Action<> callback)
{
    StartGlide(index, 0, std::move(callback), 1.5f, engine::tween::DefaultEase(), false, 0.1f, 16);
}

void ScrollRectEx::StartGlide(int32_t index, int32_t apartCount, engine::Action<> callback, float animTime,
                              engine::tween::Ease ease, bool realTime, float timerInterval, int timerCalls)
{
    engine::RectTransform* content = ContentRect();
    if (content == nullptr) {
        engine::InvokeIfSet(callback);
        return;
    }
    const int32_t i = std::max(0, index - apartCount);
    int32_t first = i;
    int32_t a = i + viewCount;
    if (a >= _maxCount) {
        first = std::max(0, _maxCount - viewCount);
        a = _maxCount;
    }
    _dataCount = a;
    UpdateTotalWidth();
    SetItemIndices(first);
    const engine::Vector2 target = ClampedTarget(i);
    StopListening();

    if (Foundation::Timer* timers = Foundation::Timer::Instance()) {
        if (_glideTimer) {
            timers->DestroyTimer(_glideTimer);
        }
        const engine::Ref<ScrollRectEx> self(this);
        // The re-indexing keeps the clock of the glide, so a glide on real time re-indexes while the game is paused.
        _glideTimer = timers->AddTimer(std::string(), timerInterval, timerCalls, realTime,
                                       Foundation::TimerCallBack([self](const std::vector<std::any>&) {
                                           if (ScrollRectEx* list = self.Get()) {
                                               list->SetItemValueData();
                                           }
                                       }));
        if (_glideTimer) {
            _glideTimer->AddTo(GetGameObject());
        }
    }
    _glide.Kill();
    const engine::Ref<ScrollRectEx> self(this);
    _glide = engine::tween::AnchorPos(content, target, animTime)
                 .SetEase(ease)
                 .SetUpdate(realTime)
                 .OnComplete([self, callback, first] {
                     engine::InvokeIfSet(callback);
                     if (ScrollRectEx* list = self.Get()) {
                         list->_index = first;
                         list->OnValueChange(engine::Vector2::zero);
                         list->Listen();
                     }
                 });
}

void ScrollRectEx::SetItemValueData()
{
    const int32_t p = GetPosIndex();
    if (_maxCount < p + viewCount || p < 0) {
        return;
    }
    ReIndex(p);
}

ScrollRectItem* ScrollRectEx::GetScrollItemByIndex(int32_t index) const
{
    for (const engine::Ref<ScrollRectItem>& ref : _itemList) {
        if (ScrollRectItem* item = ref.Get(); item != nullptr && item->Index() == index) {
            return item;
        }
    }
    return nullptr;
}

void ScrollRectEx::UpdateItem()
{
    for (const engine::Ref<ScrollRectItem>& ref : _itemList) {
        if (ScrollRectItem* item = ref.Get()) {
            item->CreateItem();
        }
    }
}
