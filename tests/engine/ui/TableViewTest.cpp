// The recycling table view: only the cells in view exist, cells are reused by kind, reloads and jumps.

#include "InteractiveTestSupport.h"

#include "engine/resources/Registration.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/TableView.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

/// A row that remembers which data index it was filled with.
class RowCell : public TableViewCell
{
public:
    int shown = -1;
    ENGINE_FIELDS_DERIVED(RowCell, TableViewCell, shown)
};

const auto kRowCell = RegisterComponent<RowCell, TableViewCell>("test.RowCell");

/// Rows of one size; every tenth row is a header of another kind when asked.
class RowSource : public Behaviour, public ITableViewDataSource
{
public:
    int count = 1000;
    float size = 100.0f;
    bool headers = false;
    RowCell* rowTemplate = nullptr;
    RowCell* headerTemplate = nullptr;

    bool IsHeader(int i) const { return headers && i % 10 == 0; }
    int GetNumberOfCells(TableView&) override { return count; }
    float GetCellViewSize(TableView&, int i) override { return IsHeader(i) ? 50.0f : size; }
    TableViewCell* GetCellView(TableView& table, int i, int) override
    {
        auto* cell = static_cast<RowCell*>(table.GetCellView(IsHeader(i) ? headerTemplate : rowTemplate));
        cell->shown = i;
        cell->SetName("Cell " + std::to_string(i));
        return cell;
    }
};

class TableViewTest : public uitest::InteractiveUiTest
{
protected:
    // A list 600 x 800 at the centre of the screen (its top edge at y 1360), rows 10 apart.
    void SetUp() override
    {
        InteractiveUiTest::SetUp();
        Canvas* canvas = MakeInteractiveCanvas();
        Image* view = MakeImage("List", canvas->GetTransform(), {0, 0}, {600, 800});
        view->GetGameObject()->AddComponent<RectMask2D>();
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        content_ = MakeRect("Content", view->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        scroll_->SetContent(content_);
        table_ = view->GetGameObject()->AddComponent<TableView>();
        table_->SetSpacing(10.0f);
        source_ = view->GetGameObject()->AddComponent<RowSource>();
        source_->rowTemplate = MakeTemplate("Row", "row");
        source_->headerTemplate = MakeTemplate("Header", "header");
    }
    RowCell* MakeTemplate(const std::string& name, const std::string& identifier)
    {
        GameObject* go = GameObject::CreateWithRectTransform(name);
        go->AddComponent<Image>();
        auto* cell = go->AddComponent<RowCell>();
        cell->cellIdentifier = identifier;
        go->SetActive(false);
        return cell;
    }
    int CellObjects() const
    {
        return static_cast<int>(content_->GetGameObject()->GetComponentsInChildren<RowCell>(true).size());
    }
    /// Every cell in use shows its own index and sits where the table says.
    void ExpectCellsInPlace()
    {
        for (int i = table_->StartCellViewIndex(); i >= 0 && i <= table_->EndCellViewIndex(); ++i) {
            auto* cell = static_cast<RowCell*>(table_->GetCellViewAtDataIndex(i));
            ASSERT_NE(cell, nullptr) << i;
            EXPECT_EQ(cell->shown, i);
            EXPECT_EQ(cell->DataIndex(), i);
            EXPECT_FLOAT_EQ(-cell->GetGameObject()->GetRectTransform()->AnchoredPosition().y, table_->CellStart(i));
            EXPECT_EQ(cell->cellIdentifier, source_->IsHeader(i) ? "header" : "row");
        }
    }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    TableView* table_ = nullptr;
    RowSource* source_ = nullptr;
};

TEST_F(TableViewTest, ScrollingAThousandRowsKeepsOnlyTheRowsInViewAlive)
{
    table_->SetDataSource(source_);
    Tick();
    EXPECT_EQ(table_->NumberOfCells(), 1000);
    EXPECT_FLOAT_EQ(content_->GetRect().height, 1000 * 110.0f - 10.0f);
    // 800 of view over rows 110 apart: at most 9 rows show at once.
    EXPECT_EQ(table_->ActiveCellCount(), 8);
    ExpectCellsInPlace();

    // From code, across the whole list.
    int most = 0;
    for (float p = 0.0f; p <= table_->ScrollSize(); p += 371.0f) {
        table_->SetScrollPosition(p);
        most = std::max(most, table_->ActiveCellCount());
        ASSERT_LE(table_->ActiveCellCount(), 9) << p;
        ASSERT_LE(CellObjects(), 10) << p;
    }
    EXPECT_EQ(most, 9);
    ExpectCellsInPlace();

    // By a fling: the view glides through rows, recycling as it goes.
    table_->SetScrollPosition(5000.0f);
    Tick();
    Down(540, 700);
    Tick();
    for (int i = 1; i <= 6; ++i) {
        Move(540, 700 + 100.0f * i);
        Tick();
    }
    Up(540, 1300);
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        ASSERT_LE(table_->ActiveCellCount(), 9);
        ASSERT_LE(CellObjects(), 10);
    }
    EXPECT_GT(table_->ScrollPosition(), 6000.0f);
    ExpectCellsInPlace();
}

TEST_F(TableViewTest, CellsAreReusedOnlyForCellsOfTheirKind)
{
    source_->headers = true;
    table_->SetDataSource(source_);
    for (float p = 0.0f; p < 20000.0f; p += 230.0f) {
        table_->SetScrollPosition(p);
        ExpectCellsInPlace();
        ASSERT_LE(CellObjects(), 14);
    }
}

TEST_F(TableViewTest, JumpsBringADataIndexToAPlaceInTheView)
{
    table_->SetDataSource(source_);
    struct Case
    {
        int index;
        float scrollerOffset, cellOffset;
        bool useSpacing;
        float position;
    };
    const float end = 1000 * 110.0f - 10.0f - 800.0f;
    for (const Case& c : {Case{500, 0, 0, true, 500 * 110.0f - 10.0f}, Case{500, 0, 0, false, 500 * 110.0f},
                          Case{500, 0.5f, 0.5f, false, 500 * 110.0f + 50.0f - 400.0f}, Case{0, 0, 0, true, 0.0f},
                          Case{999, 0, 0, true, end}, Case{5000, 0, 0, true, end}, Case{-3, 0, 0, true, 0.0f}}) {
        SCOPED_TRACE(c.index);
        table_->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing);
        EXPECT_NEAR(table_->ScrollPosition(), c.position, 0.01f);
        ExpectCellsInPlace();
    }
    table_->JumpToDataIndex(500);
    EXPECT_NE(table_->GetCellViewAtDataIndex(500), nullptr);
    EXPECT_EQ(table_->StartCellViewIndex(), 499) << "the gap before the row shows the end of the one above";

    // Over time, in real seconds, with the completion once it arrives.
    int done = 0;
    table_->JumpToDataIndex(100, 0, 0, true, tween::Ease::Linear, 0.5f, [&] { ++done; });
    Tick(8);
    const float midway = table_->ScrollPosition();
    EXPECT_GT(midway, 100 * 110.0f);
    EXPECT_LT(midway, 500 * 110.0f);
    EXPECT_EQ(done, 0);
    Tick(10);
    EXPECT_NEAR(table_->ScrollPosition(), 100 * 110.0f - 10.0f, 0.01f);
    EXPECT_EQ(done, 1);
    ExpectCellsInPlace();
}

TEST_F(TableViewTest, ReloadingAsksForEverythingAgainAndScrollsToTheFactor)
{
    table_->SetDataSource(source_);
    table_->ReloadData(1.0f);
    EXPECT_NEAR(table_->ScrollPosition(), table_->ScrollSize(), 0.01f);
    EXPECT_EQ(table_->EndCellViewIndex(), 999);
    source_->count = 5;
    table_->ReloadData(0.0f);
    EXPECT_EQ(table_->NumberOfCells(), 5);
    EXPECT_FLOAT_EQ(table_->ScrollSize(), 0.0f) << "5 rows fit the view";
    EXPECT_EQ(table_->ActiveCellCount(), 5);
    ExpectCellsInPlace();
    source_->count = 0;
    table_->ReloadData();
    EXPECT_EQ(table_->ActiveCellCount(), 0);
    EXPECT_EQ(table_->RecycledCellCount(), CellObjects()) << "every cell object is parked for reuse";
    table_->ClearRecycled();
    Tick();
    EXPECT_EQ(CellObjects(), 0);

    // A data source that is destroyed leaves an empty table, not a dangling one.
    source_->count = 50;
    table_->ReloadData();
    Object::DestroyImmediate(source_);
    table_->ReloadData();
    EXPECT_EQ(table_->NumberOfCells(), 0);
    EXPECT_EQ(table_->DataSource(), nullptr);
}

} // namespace

TEST_F(TableViewTest, ReplaceableCallbacksHearCellsMadeReadyClickedAndPressed)
{
    std::vector<int> ready, clicked, pressed;
    table_->SetOnCellInit([&](TableViewCell* cell, int i) {
        EXPECT_EQ(cell->DataIndex(), i);
        ready.push_back(i);
    });
    table_->SetDataSource(source_);
    Tick();
    EXPECT_THAT(ready, ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));

    // Without click or press callbacks the cells carry no touch relay.
    EXPECT_FALSE(table_->GetCellViewAtDataIndex(0)->GetGameObject()->GetComponent("TableViewCellTouch"));
    table_->SetOnCellClick([&](TableViewCell*, int i) { clicked.push_back(i); });
    table_->SetOnCellPress([&](TableViewCell*, int i) { pressed.push_back(i); });
    // Row 1 spans 110..210 below the list's top edge at 1360.
    Tap(540, 1360 - 160);
    EXPECT_THAT(pressed, ::testing::ElementsAre(1));
    EXPECT_THAT(clicked, ::testing::ElementsAre(1));

    // A drag scrolls and clicks nothing.
    Down(540, 700);
    Tick();
    for (int i = 1; i <= 4; ++i) {
        Move(540, 700 + 60.0f * i);
        Tick();
    }
    Up(540, 940);
    Tick();
    EXPECT_THAT(clicked, ::testing::ElementsAre(1));

    // Setting another init callback replaces the first one; clearing the touch callbacks removes the relays.
    std::vector<int> second;
    table_->SetOnCellInit([&](TableViewCell*, int i) { second.push_back(i); });
    const size_t before = ready.size();
    table_->SetScrollPosition(3000.0f);
    EXPECT_EQ(ready.size(), before);
    EXPECT_FALSE(second.empty());
    table_->SetOnCellClick(nullptr);
    table_->SetOnCellPress(nullptr);
    const int first = table_->StartCellViewIndex();
    EXPECT_FALSE(table_->GetCellViewAtDataIndex(first)->GetGameObject()->GetComponent("TableViewCellTouch"));
}
