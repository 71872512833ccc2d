// The recycling list (cell places, the first entry, recycling while scrolling, jumps and snapping), the recycling
// grid, and the page view.

#include "tests/ui/UiTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventData.h"
#include "ui/lists/CustomScrollItem.h"
#include "ui/lists/CustomScrollRect.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectExBase.h"
#include "ui/lists/ScrollRectItem.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

GameObject* Rect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 pivot, Vector2 size)
{
    GameObject* go = GameObject::CreateWithRectTransform(name, parent);
    RectTransform* rt = go->GetRectTransform();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(Vector2::zero);
    return go;
}

class ListViewsTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        root_ = Rect("Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920});
        root_->AddComponent<engine::Canvas>();
    }

    /// A list 1080 wide (horizontal) or 500 high (vertical) with one cell template, not yet filled.
    ScrollRectEx* MakeList(Arrangement arrangement, bool center = false)
    {
        const bool horizontal = arrangement == Arrangement::Horizontal;
        GameObject* list = Rect("List", root_->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                horizontal ? Vector2(1080, 300) : Vector2(600, 500));
        list->SetActive(false);
        GameObject* viewport = Rect("Viewport", list->GetTransform(), {0, 0}, {1, 1}, {0, 1}, {0, 0});
        GameObject* content = Rect("Content", viewport->GetTransform(), {0, 1}, {0, 1}, {0, 1},
                                   horizontal ? Vector2(0, 300) : Vector2(600, 0));
        Rect("Cell", content->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {500, 100})->AddComponent<ScrollRectItem>();
        scroll_ = list->AddComponent<engine::ScrollRect>();
        scroll_->SetContent(content->GetRectTransform());
        scroll_->SetViewport(viewport->GetRectTransform());
        scroll_->SetHorizontal(horizontal);
        scroll_->SetVertical(!horizontal);
        scroll_->SetInertia(false);
        scroll_->SetMovementType(engine::MovementType::Unrestricted);
        auto* ex = list->AddComponent<ScrollRectEx>();
        ex->_movement = arrangement;
        ex->_content = content->GetRectTransform();
        ex->_scrollRect = scroll_;
        ex->_isCenter = center;
        list->SetActive(true);
        Frame();
        return ex;
    }
    static std::vector<int> Indices(const ScrollRectEx* list)
    {
        std::vector<int> out;
        for (const auto& item : list->ItemList()) {
            out.push_back(item->Index());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static RectTransform* Content(const ScrollRectEx* list) { return list->_content.Get(); }
    /// Moves the content and lets the scroll view report it.
    void ScrollTo(const ScrollRectEx* list, Vector2 at)
    {
        Content(list)->SetAnchoredPosition(at);
        Frame();
    }

    GameObject* root_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
};

TEST_F(ListViewsTest, CellsSitAtTheirEntriesAndTheContentFitsTheShownCount)
{
    struct Case
    {
        Arrangement arrangement;
        int entries;
        int cells;
        Vector2 contentSize;
        Vector3 cell2;
    };
    const std::vector<Case> cases = {
        {Arrangement::Horizontal, 10, 6, {3025, 300}, {1010, 0, 0}},
        {Arrangement::Horizontal, 3, 3, {3025, 300}, {1010, 0, 0}}, // three cells, sized for six entries
        {Arrangement::Vertical, 20, 6, {600, 625}, {0, -210, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.arrangement) + " " + std::to_string(c.entries));
        ScrollRectEx* list = MakeList(c.arrangement);
        list->UpdateContne(c.entries);
        Frame();
        EXPECT_EQ(list->MaxCount(), c.entries);
        EXPECT_EQ(list->CurIndex(), 0);
        ASSERT_EQ(static_cast<int>(list->ItemList().size()), c.cells);
        EXPECT_EQ(Content(list)->SizeDelta(), c.contentSize);
        EXPECT_EQ(Content(list)->AnchoredPosition(), Vector2::zero);
        for (int i = 0; i < c.cells; ++i) {
            ScrollRectItem* cell = list->ItemList()[static_cast<size_t>(i)].Get();
            EXPECT_EQ(cell->Index(), i);
            EXPECT_EQ(cell->scroller(), list);
            EXPECT_EQ(cell->GetTransform()->LocalPosition(), list->GetPosition(i));
        }
        EXPECT_EQ(list->GetPosition(2), c.cell2);
        EXPECT_EQ(list->GetScrollItemByIndex(2), list->ItemList()[2].Get());
        EXPECT_EQ(list->GetScrollItemByIndex(c.cells), nullptr);
        engine::Object::Destroy(list->GetGameObject());
        Frame();
    }
}

TEST_F(ListViewsTest, ScrollingHandsLeavingCellsTheEntriesComingIn)
{
    ScrollRectEx* list = MakeList(Arrangement::Horizontal);
    list->UpdateContne(10);
    Frame();
    ScrollTo(list, {-1010, 0});
    EXPECT_EQ(list->GetPosIndex(), 2);
    EXPECT_EQ(Indices(list), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->GetScrollItemByIndex(6)->GetTransform()->LocalPosition(), Vector3(3030, 0, 0));
    EXPECT_EQ(list->DataCount(), 7);
    EXPECT_EQ(Content(list)->SizeDelta().x, 3530.0f);
    EXPECT_EQ(list->CurIndex(), 1); // follows one step per value change
    ScrollTo(list, {-1011, 0});
    EXPECT_EQ(list->CurIndex(), 2);

    // Back to the start: the cells take the first entries again and the content shrinks.
    ScrollTo(list, {-10, 0});
    EXPECT_EQ(Indices(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list->CurIndex(), 1);

    // The last entries: no cell goes past the end.
    for (int x = 500; x <= 2600; x += 100) {
        ScrollTo(list, {-static_cast<float>(x), 0});
    }
    EXPECT_EQ(Indices(list), (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(ListViewsTest, AFlingAcrossSeveralCellsReindexesThemAllAtOnce)
{
    ScrollRectEx* list = MakeList(Arrangement::Horizontal);
    list->UpdateContne(20);
    Frame();
    ScrollTo(list, {-2525, 0});
    EXPECT_EQ(Indices(list), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(list->CurIndex(), 1);
    EXPECT_EQ(list->DataCount(), 7);
}

TEST_F(ListViewsTest, JumpsPutTheEntryFirstOrTheLastEntriesAtTheEnd)
{
    struct Case
    {
        int index;
        int apart;
        int first;
        float contentWidth;
        float contentX;
    };
    const std::vector<Case> cases = {
        {8, 0, 4, 5045, -3965}, // clamped to the end of the list
        {3, 0, 3, 4540, -1515},
        {5, 2, 3, 4540, -1515},
        {-1, 0, 0, 3025, 0}, // an entry that was not found shows the start
    };
    ScrollRectEx* list = MakeList(Arrangement::Horizontal);
    list->UpdateContne(10);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " - " + std::to_string(c.apart));
        list->SetToIndex(c.index, c.apart);
        EXPECT_EQ(list->CurIndex(), c.first);
        EXPECT_EQ(Content(list)->SizeDelta().x, c.contentWidth);
        EXPECT_EQ(Content(list)->AnchoredPosition().x, c.contentX);
        std::vector<int> expected;
        for (int k = 0; k < 6; ++k) {
            expected.push_back(c.first + k);
        }
        EXPECT_EQ(Indices(list), expected);
    }
}

TEST_F(ListViewsTest, AGlideShowsItsTargetAndCallsBackAtTheEnd)
{
    ScrollRectEx* list = MakeList(Arrangement::Vertical);
    list->UpdateContne(20);
    Frame();
    int done = 0;
    engine::Time::SetTimeScale(0.0f); // this glide runs on real time
    list->SetIndexAnim(
        10, 0, [&] { ++done; }, 0.5f, engine::tween::Ease::Linear);
    EXPECT_EQ(Indices(list), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    Run(0.4f);
    EXPECT_EQ(done, 0);
    Run(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Content(list)->AnchoredPosition().y, 1050.0f);
    EXPECT_EQ(list->CurIndex(), 10);
    engine::Time::SetTimeScale(1.0f);
    // Recycling listens again.
    ScrollTo(list, {0, 1160});
    EXPECT_EQ(Indices(list), (std::vector<int>{11, 12, 13, 14, 15, 16}));
}

TEST_F(ListViewsTest, SnappingGlidesToACellAndReportsAtTheStart)
{
    ScrollRectEx* list = MakeList(Arrangement::Horizontal, true);
    list->UpdateContne(10);
    Frame();
    int reports = 0;
    const Tarnwood::EventHandler onSnap([&](const Tarnwood::BaseEventArgs&) { ++reports; });
    Tarnwood::EventDispatcher::Instance().AddListener(Tarnwood::EnumEventType::Event_ScrollRectEx_OnDragEnd, onSnap);

    struct Case
    {
        float releasedAt;
        int centred;
        float target;
    };
    const std::vector<Case> cases = {
        {-300, 1, -250}, // cell 1 near the view's centre
        {-1300, 3, -1260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        list->UpdateContne(10);
        Frame();
        reports = 0;
        Content(list)->SetAnchoredPosition({c.releasedAt, 0});
        engine::PointerEventData release(nullptr);
        list->OnEndDrag(release);
        EXPECT_EQ(reports, 1); // at once, before the glide
        EXPECT_EQ(list->CurIndex(), c.centred);
        const float seconds = std::abs(c.target - c.releasedAt) / 1000.0f;
        Run(std::max(0.0f, seconds - 0.05f));
        if (seconds > 0.1f) {
            EXPECT_NE(Content(list)->AnchoredPosition().x, c.target);
        }
        Run(0.2f);
        EXPECT_NEAR(Content(list)->AnchoredPosition().x, c.target, 0.01f);
        EXPECT_EQ(reports, 1); // coming to rest at the snapped place does not snap again
        // The content still holds every cell in view.
        for (const auto& cell : list->ItemList()) {
            EXPECT_LE(cell->GetTransform()->LocalPosition().x + 500.0f, Content(list)->SizeDelta().x);
        }
    }

    // A fling that comes to rest snaps by itself.
    reports = 0;
    ScrollTo(list, {-820, 0});
    ScrollTo(list, {-820.5f, 0});
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(list->CurIndex(), 2);
    Tarnwood::EventDispatcher::Instance().RemoveListener(Tarnwood::EnumEventType::Event_ScrollRectEx_OnDragEnd, onSnap);
}

// --- the recycling grid ---

class GridCell : public CustomScrollItem
{
public:
    void InitData() override { ++shown; }
    int shown = 0;

    ENGINE_FIELDS_INHERIT(GridCell, CustomScrollItem)
};
// Registered, so that copies of the template cell are GridCells too.
const auto kGridCell = engine::RegisterComponent<GridCell, CustomScrollItem>("Test.GridCell");

class TestGrid : public CustomScrollRect
{
public:
    using CustomScrollRect::SetContentAnchoredPosition;
};

class GridTest : public ListViewsTest
{
protected:
    TestGrid* MakeGrid()
    {
        GameObject* view = Rect("Grid", root_->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 1000});
        view->SetActive(false);
        GameObject* content = Rect("Content", view->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {640, 0});
        auto* grid = content->AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({200, 200});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        Rect("Cell", content->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {200, 200})->AddComponent<GridCell>();
        auto* scroll = view->AddComponent<TestGrid>();
        scroll->SetContent(content->GetRectTransform());
        scroll->SetHorizontal(false);
        scroll->SetVertical(true);
        scroll->SetInertia(false);
        scroll->SetMovementType(engine::MovementType::Unrestricted);
        scroll->m_gridLayoutGroup = grid;
        view->SetActive(true);
        Frame();
        return scroll;
    }
    static std::vector<int> Order(const CustomScrollRect* grid)
    {
        std::vector<int> out;
        for (const auto& cell : grid->ItemList()) {
            out.push_back(cell->Index());
        }
        return out;
    }
    static std::vector<int> Range(int from, int count)
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(from + i);
        }
        return out;
    }
};

TEST_F(GridTest, AGridOfRowsRecyclesARowEachTimeTheContentPassesOne)
{
    TestGrid* grid = MakeGrid();
    grid->SetMaxCellCount(50);
    EXPECT_EQ(grid->RunCellGrid(), engine::Vector2Int(3, 7)); // 3 columns, the rows that fit plus two
    EXPECT_EQ(grid->ViewCount(), 21);
    EXPECT_EQ(grid->MaxEndIndex(), 30); // 51 places in whole rows, less one screen of cells
    EXPECT_EQ(Order(grid), Range(0, 21));
    RectTransform* content = grid->Content();

    // Past the lower limit: the top row goes to the end with the next entries, the content one row back.
    grid->SetContentAnchoredPosition({0, 400});
    EXPECT_EQ(Order(grid), [&] {
        std::vector<int> v = Range(3, 18);
        for (int i : {21, 22, 23}) {
            v.push_back(i);
        }
        return v;
    }());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 190.0f);
    EXPECT_EQ(content->GetChild(0)->GetGameObject()->GetComponent<GridCell>()->Index(), 3);
    EXPECT_EQ(content->GetChild(20)->GetGameObject()->GetComponent<GridCell>()->Index(), 23);

    // Down to the end: the first entry stops at the highest first index; the place after the last entry is hidden.
    for (int step = 0; step < 40; ++step) {
        grid->SetContentAnchoredPosition({0, content->AnchoredPosition().y + 150});
    }
    EXPECT_EQ(grid->ItemList().front()->Index(), 30);
    EXPECT_EQ(grid->ItemList().back()->Index(), 50);
    EXPECT_FALSE(grid->ItemList().back()->GetGameObject()->ActiveSelf());

    // And back up to the start.
    for (int step = 0; step < 80; ++step) {
        grid->SetContentAnchoredPosition({0, content->AnchoredPosition().y - 150});
    }
    EXPECT_EQ(Order(grid), Range(0, 21));
    for (const auto& cell : grid->ItemList()) {
        EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
    }
}

TEST_F(GridTest, ShortListsGetOnlyTheirRowsAndDoNotRecycle)
{
    TestGrid* grid = MakeGrid();
    grid->SetMaxCellCount(50);
    grid->SetMaxCellCount(5);
    EXPECT_EQ(grid->RunCellGrid(), engine::Vector2Int(3, 2));
    EXPECT_EQ(Order(grid), Range(0, 6));
    Frame(); // the surplus cells go at the end of the frame
    EXPECT_EQ(grid->Content()->ChildCount(), 6);
    EXPECT_FALSE(grid->ItemList().back()->GetGameObject()->ActiveSelf());
    grid->SetContentAnchoredPosition({0, 600});
    EXPECT_EQ(Order(grid), Range(0, 6));

    grid->SetMaxCellCount(0);
    ASSERT_EQ(grid->ItemList().size(), 1u);
    EXPECT_FALSE(grid->ItemList().front()->GetGameObject()->ActiveSelf());
}

// --- the page view ---

class PageViewTest : public ListViewsTest
{
protected:
    PageView* MakePages(int pages)
    {
        GameObject* view = Rect("Pages", root_->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 600});
        view->SetActive(false);
        GameObject* content = Rect("Content", view->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 600});
        for (int i = 0; i < pages; ++i) {
            Rect("Page" + std::to_string(i), content->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {1000, 600});
        }
        scroll_ = view->AddComponent<engine::ScrollRect>();
        scroll_->SetContent(content->GetRectTransform());
        scroll_->SetVertical(false);
        scroll_->SetInertia(false);
        auto* pager = view->AddComponent<PageView>();
        pager->content = content->GetRectTransform();
        pager->sensitivity = 1.0f;
        view->SetActive(true);
        Frame();
        return pager;
    }
};

TEST_F(PageViewTest, AReleaseSettlesOnTheNearestPageOfWhereTheDragWouldEnd)
{
    PageView* pager = MakePages(5);
    EXPECT_EQ(pager->PagePositions(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    std::vector<int> changes;
    pager->OnPageChanged = [&](int32_t page) { changes.push_back(page); };
    pager->pageTo(2);
    EXPECT_NEAR(scroll_->HorizontalNormalizedPosition(), 0.5f, 1e-4f);

    struct Case
    {
        float from;
        float to;
        int page;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.6f, 3},  // carried on to 0.7, nearest to 0.75
        {0.75f, 0.7f, 3}, // carried back to 0.65: still page 3, no change reported
        {0.75f, 0.9f, 4}, // past the end: clamped to 1
        {1.0f, 0.1f, 0},
    };
    std::vector<int> expected = {2};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        scroll_->SetHorizontalNormalizedPosition(c.from);
        engine::PointerEventData drag(nullptr);
        pager->OnBeginDrag(drag);
        scroll_->SetHorizontalNormalizedPosition(c.to);
        pager->OnEndDrag(drag);
        if (expected.back() != c.page) {
            expected.push_back(c.page);
        }
        EXPECT_EQ(pager->CurrentPageIndex(), c.page);
        EXPECT_EQ(changes, expected);
        EXPECT_FLOAT_EQ(pager->TargetHorizontal(), pager->PagePositions()[static_cast<size_t>(c.page)]);
        Run(0.3f);
        EXPECT_TRUE(pager->IsSettled());
        EXPECT_NEAR(scroll_->HorizontalNormalizedPosition(), pager->TargetHorizontal(), 1e-3f);
    }
}

TEST_F(PageViewTest, PagesThatDoNotExistAreRefusedAndASinglePageSitsAtZero)
{
    PageView* pager = MakePages(5);
    pager->pageTo(1);
    const float at = scroll_->HorizontalNormalizedPosition();
    int changes = 0;
    pager->OnPageChanged = [&](int32_t) { ++changes; };
    for (int page : {5, -1}) {
        engine::LogCapture capture;
        pager->pageTo(page);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "页码不存在"));
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pager->CurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), at);

    pager->SetPageIndex(3);
    pager->SetPageIndex(3);
    EXPECT_EQ(changes, 1);

    engine::Object::Destroy(pager->GetGameObject());
    Frame();
    PageView* single = MakePages(1);
    EXPECT_EQ(single->PagePositions(), std::vector<float>{0.0f});
}

TEST_F(ListViewsTest, ListSizingCoversTheViewportPlusSpareCells)
{
    struct Case
    {
        MovementAxis axis;
        int data;
        int cells;
        float length;
    };
    // Viewport 1080 x 300 (a horizontal list's), items 200 x 90 with spacing 10 and padding 20 + 30 on the axis.
    const std::vector<Case> cases = {
        {MovementAxis::Horizontal, 50, 9, 200 * 9 + 10 * 8 + 50},
        {MovementAxis::Horizontal, 4, 4, 200 * 4 + 10 * 3 + 50},
        {MovementAxis::Vertical, 50, 7, 90 * 7 + 10 * 6 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.axis));
        ScrollRectEx* list = MakeList(Arrangement::Horizontal);
        GameObject* go = list->GetGameObject();
        go->SetActive(false);
        auto* sizing = go->AddComponent<HorizontanScrollRectEx>();
        go->SetActive(true);
        sizing->_movementAxis = c.axis;
        sizing->_itemSize = {200, 90};
        sizing->_spacing = {10, 10};
        sizing->_padding.left = 20;
        sizing->_padding.right = 30;
        sizing->_padding.top = 20;
        sizing->_padding.bottom = 30;
        sizing->SetDataCount(c.data);
        sizing->Init();
        EXPECT_EQ(sizing->ViewCount(), c.cells);
        const engine::Rect content = scroll_->Content()->GetRect();
        EXPECT_FLOAT_EQ(c.axis == MovementAxis::Horizontal ? content.width : content.height, c.length);
        engine::Object::Destroy(go);
        Frame();
    }
}

} // namespace
