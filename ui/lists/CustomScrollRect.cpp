/*
 * Keeps a pool of grid cells sized to the view and reuses it while scrolling. CreateViewItem works
 * out the pool size, the scroll limits and the highest first entry, then fills m_itemList; until
 * it has run, the list is empty and nothing is recycled. Content moves pass through
 * SetContentAnchoredPosition to the step for the active direction, which at a limit rotates the
 * list by one row or column and calls ShiftContent. List order, sibling order and ascending entry
 * index must agree, since the steps judge the position by the front cell alone.
 */
#include "ui/lists/CustomScrollRect.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/controls/Scrollbar.h"
#include "ui/lists/CustomScrollItem.h"

#include <cmath>
#include <vector>

namespace {

const auto kRegistration = engine::RegisterComponent<CustomScrollRect, engine::ScrollRect>("CustomScrollRect")
                               .Method("CreateViewItem", &CustomScrollRect::CreateViewItem);

} // namespace

void CustomScrollRect::SetMaxCellCount(int32_t value)
{
    m_maxCellCount = value;
    CreateViewItem();
}

void CustomScrollRect::CreateViewItem()
{
    engine::RectTransform* c = content.Get();
    engine::GridLayoutGroup* grid = m_gridLayoutGroup.Get();
    if (grid == nullptr && c != nullptr) {
        grid = c->GetGameObject()->GetComponent<engine::GridLayoutGroup>();
        m_gridLayoutGroup = grid;
    }
    engine::RectTransform* view = GetGameObject()->GetRectTransform();
    if (c == nullptr || grid == nullptr || view == nullptr) {
        engine::Log::Error("CustomScrollRect on \"" + GetGameObject()->Name() +
                           "\" needs a content with a grid layout");
        return;
    }
    const bool verticalView = IsVerticalView();
    auto* fitter = c->GetGameObject()->GetOrAddComponent<engine::ContentSizeFitter>();
    using Fit = engine::ContentSizeFitter::FitMode;
    fitter->SetVerticalFit(verticalView ? Fit::PreferredSize : Fit::Unconstrained);
    fitter->SetHorizontalFit(verticalView ? Fit::Unconstrained : Fit::PreferredSize);
    // Cells fill across the scroll direction first, so one row (or column) is a consecutive run of
    // siblings that can move as a block.
    grid->SetStartAxis(verticalView ? engine::GridLayoutGroup::Axis::Horizontal
                                    : engine::GridLayoutGroup::Axis::Vertical);
    m_itemSize = grid->CellSize();
    c->SetAnchoredPosition(engine::Vector2::zero);
    const float cw = m_itemSize.x;
    const float ch = m_itemSize.y;
    if (cw <= 0.0f || ch <= 0.0f) {
        engine::Log::Error("CustomScrollRect on \"" + GetGameObject()->Name() + "\": the grid's cell size is empty");
        return;
    }

    int x = 1;
    int y = 1;
    if (grid->GetConstraint() != engine::GridLayoutGroup::Constraint::Flexible) {
        x = verticalView ? grid->ConstraintCount() : 1;
        y = verticalView ? 1 : grid->ConstraintCount();
    }
    // One of these is a divisor below, so a constraint count of 0 is raised to 1.
    x = std::max(1, x);
    y = std::max(1, y);
    const engine::Rect viewRect = view->GetRect();
    if (verticalView) {
        // Whole rows that fit plus two, cut down when the list is shorter. A 250 high view with
        // 100 high cells gives 4 rows; with 3 columns, 20 entries round up to an m_maxItemCount of
        // 21, while 7 entries need only 3 rows.
        y = static_cast<int>(std::floor(viewRect.height / ch)) + 2;
        const int r = m_maxCellCount % x;
        m_maxItemCount = m_maxCellCount + (r != 0 ? x - r : 0);
        if (m_maxCellCount / x < y) {
            y = m_maxCellCount / x + (r != 0 ? 1 : 0);
        }
    } else {
        x = static_cast<int>(std::floor(viewRect.width / cw)) + 2;
        const int r = m_maxCellCount % y;
        m_maxItemCount = m_maxCellCount + (r != 0 ? y - r : 0);
        if (m_maxCellCount / y < x) {
            x = m_maxCellCount / y + (r != 0 ? 1 : 0);
        }
    }
    m_runCellGrid = engine::Vector2Int(x, y);
    m_viewCount = x * y;
    // Counted in whole rows, so the first entry reaches it exactly: 20 entries in 4 rows of 3 give
    // 21 - 12 = 9, reached in steps of 3.
    m_maxEndIndex = m_maxItemCount - x * y;

    const engine::RectOffset& padding = grid->Padding();
    const engine::Vector2 spacing = grid->Spacing();
    // Content x falls as the list advances, so these limits are normally negative: a 250 wide view
    // over 4 columns of 100, without padding or spacing, gives -100 (recycle forward) and -50
    // (recycle back).
    m_limitX = engine::Vector2(viewRect.width -
                                   (cw * static_cast<float>(x) + static_cast<float>(padding.left + padding.right) +
                                    spacing.x * static_cast<float>(x - 1)) +
                                   cw * 0.5f,
                               -cw * 0.5f - static_cast<float>(padding.left));
    m_deltaX = spacing.x + cw;
    // The same case vertically, where y rises as the list advances: 50 recycles back, and 400 -
    // 250 - 50 = 100 recycles forward.
    m_limitY = engine::Vector2(ch * 0.5f + static_cast<float>(padding.top),
                               ch * static_cast<float>(y) + static_cast<float>(padding.top + padding.bottom) +
                                   spacing.y * static_cast<float>(y - 1) - viewRect.height - ch * 0.5f);
    m_deltaY = spacing.y + ch;

    std::vector<CustomScrollItem*> held;
    for (const engine::Ref<CustomScrollItem>& ref : m_itemList) {
        if (CustomScrollItem* item = ref.Get()) {
            held.push_back(item);
        }
    }
    m_itemList.clear();
    // The first cell is kept even for an empty list: it is the template of later cells.
    const size_t keep = static_cast<size_t>(std::max(m_viewCount, 1));
    for (size_t k = keep; k < held.size(); ++k) {
        held[k]->GetGameObject()->SetActive(false);
        engine::Object::Destroy(held[k]->GetGameObject());
    }
    if (held.size() > keep) {
        held.resize(keep);
    }
    CustomScrollItem* first = !held.empty() ? held.front() : nullptr;
    if (first == nullptr && c->ChildCount() > 0) {
        first = c->GetChild(0)->GetGameObject()->GetComponent<CustomScrollItem>();
    }
    if (first == nullptr) {
        engine::Log::Error("CustomScrollRect on \"" + GetGameObject()->Name() +
                           "\" has no cell template (a CustomScrollItem as the content's first child)");
        return;
    }
    for (int k = 0; k < std::max(m_viewCount, 1); ++k) {
        CustomScrollItem* cell = nullptr;
        if (k == 0) {
            cell = first;
        } else if (static_cast<size_t>(k) < held.size()) {
            cell = held[static_cast<size_t>(k)];
        } else {
            engine::GameObject* copy = engine::Instantiate(first->GetGameObject(), c);
            if (copy == nullptr) {
                continue;
            }
            copy->GetTransform()->SetLocalScale(engine::Vector3::one);
            copy->GetTransform()->SetLocalPosition(engine::Vector3::zero);
            cell = copy->GetComponent<CustomScrollItem>();
        }
        if (cell == nullptr) {
            continue;
        }
        // Moving each cell to the end in rising k makes sibling order equal index order, whatever
        // it was before.
        cell->GetTransform()->SetAsLastSibling();
        cell->SetIndex(k);
        // Cells that only fill up the last row stay hidden, yet SetIndex has already called
        // InitData on them, so an override must accept an index at or past MaxCellCount.
        cell->GetGameObject()->SetActive(k < m_maxCellCount);
        m_itemList.emplace_back(cell);
    }
    engine::LayoutRebuilder::MarkLayoutForRebuild(c);
    UpdateBounds();
    UpdatePrevData();
}

void CustomScrollRect::SetContentAnchoredPosition(engine::Vector2 position)
{
    // The base moves first and the position is read back, so the limits are tested against where
    // the content really is.
    engine::ScrollRect::SetContentAnchoredPosition(position);
    engine::RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    m_offset = c->AnchoredPosition();
    VerticalStep();
    HorizontalStep();
}

void CustomScrollRect::VerticalStep()
{
    // When the pool covers the whole list there is nothing to recycle.
    if (!IsVerticalView() || m_viewCount >= m_maxCellCount || m_itemList.empty()) {
        return;
    }
    const float y = m_offset.y;
    if (y > m_limitY.x && y < m_limitY.y) {
        return;
    }
    const CustomScrollItem* first = m_itemList.front().Get();
    if (first == nullptr) {
        return;
    }
    // At most one row moves per call, and the index tests stop recycling at both ends of the list.
    if (y >= m_limitY.y && first->Index() < m_maxEndIndex) {
        MoveFirstToEnd(m_runCellGrid.x);
        ShiftContent(engine::Vector2(0.0f, -m_deltaY));
    } else if (y <= m_limitY.x && first->Index() > 0) {
        MoveLastToFront(m_runCellGrid.x);
        ShiftContent(engine::Vector2(0.0f, m_deltaY));
    }
}

void CustomScrollRect::HorizontalStep()
{
    if (IsVerticalView() || m_viewCount >= m_maxCellCount || m_itemList.empty()) {
        return;
    }
    const float x = m_offset.x;
    if (x > m_limitX.x && x < m_limitX.y) {
        return;
    }
    const CustomScrollItem* first = m_itemList.front().Get();
    if (first == nullptr) {
        return;
    }
    // Signs are mirrored against the vertical step: a larger x means moving back towards entry 0.
    if (x >= m_limitX.y && first->Index() > 0) {
        MoveLastToFront(m_runCellGrid.y);
        ShiftContent(engine::Vector2(-m_deltaX, 0.0f));
    } else if (x <= m_limitX.x && first->Index() < m_maxEndIndex) {
        MoveFirstToEnd(m_runCellGrid.y);
        ShiftContent(engine::Vector2(m_deltaX, 0.0f));
    }
}

void CustomScrollRect::MoveFirstToEnd(int count)
{
    for (int k = 0; k < count && !m_itemList.empty(); ++k) {
        engine::Ref<CustomScrollItem> ref = m_itemList.front();
        m_itemList.pop_front();
        if (CustomScrollItem* cell = ref.Get()) {
            cell->GetTransform()->SetAsLastSibling();
            // With 12 cells, entries 0, 1, 2 become 12, 13, 14. In a list of 20, a cell given
            // index 20 is hidden.
            cell->SetIndex(cell->Index() + m_viewCount);
            cell->GetGameObject()->SetActive(cell->Index() < m_maxCellCount);
        }
        m_itemList.push_back(ref);
    }
}

void CustomScrollRect::MoveLastToFront(int count)
{
    // Cells leave the back one at a time, so 12, 13, 14 return as 2, then 1, then 0, each put in
    // front, which keeps the order ascending.
    for (int k = 0; k < count && !m_itemList.empty(); ++k) {
        engine::Ref<CustomScrollItem> ref = m_itemList.back();
        m_itemList.pop_back();
        if (CustomScrollItem* cell = ref.Get()) {
            cell->GetTransform()->SetAsFirstSibling();
            cell->SetIndex(cell->Index() - m_viewCount);
            cell->GetGameObject()->SetActive(cell->Index() >= 0);
        }
        m_itemList.push_front(ref);
    }
}

// Makes up for the row or column just moved. The position is written directly, because
// SetContentAnchoredPosition would run the steps again, and the start position takes the same
// delta so its distance to the content is unchanged. The content is not null here:
// SetContentAnchoredPosition returns before the steps without one.
void CustomScrollRect::ShiftContent(const engine::Vector2& delta)
{
    engine::RectTransform* c = content.Get();
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    SetContentStartPosition(ContentStartPosition() + delta);
    engine::LayoutRebuilder::MarkLayoutForRebuild(c);
    UpdateBounds();
    UpdatePrevData();
}
