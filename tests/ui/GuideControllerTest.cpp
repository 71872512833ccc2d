// The scripted guide driven by scripted touches: reading guide files, one press per step under the mask, skipped
// steps, an empty file, objects with a canvas of their own, and the analytics key.

#include "tests/ui/TouchTestSupport.h"

#include "engine/device/Preferences.h"
#include "engine/input/InputFeed.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ui/controller/UIController.h"
#include "ui/guide/GuideController.h"

#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::RectTransform;
using engine::Vector2;
using UIFramework::GuideController;

// Three buttons A, B and C in a row under "Panel/Row" (the canvas is 1080 x 1920 at scale 1), and guide files
// given as texts, each with the game's mask template.
class GuideControllerTest : public uitest::TouchTest
{
public:
    void SetUp() override
    {
        TouchTest::SetUp();
        UIController* ui = UIController::Instance();
        ASSERT_NE(ui, nullptr);
        panel = Rect("Panel", {0, 0}, {1080, 1920}, ui->UIContent());
        RectTransform* row = Rect("Row", {0, -400}, {900, 200}, panel);
        for (const char* name : {"A", "B", "C"}) {
            const float x = name[0] == 'A' ? -300.0f : (name[0] == 'B' ? 0.0f : 300.0f);
            RectTransform* rt = Rect(name, {x, 0}, {200, 120}, row);
            rt->GetGameObject()->AddComponent<engine::Image>();
            auto* button = rt->GetGameObject()->AddComponent<engine::Button>();
            button->onClick.Add([this, name] { clicks.push_back(name); });
            buttons[name] = rt;
        }
        mask = engine::Resources::Load<engine::Prefab>("UI/MakeGuide/MakeUI_1");
        ASSERT_TRUE(mask);
        Tick();
    }
    // A guide file and its mask for guide number `n`.
    void GuideFile(int n, const std::string& text)
    {
        texts.push_back(std::make_shared<engine::TextAsset>(text));
        engine::Resources::Add("GuideFile/Guide" + std::to_string(n), typeid(engine::TextAsset), texts.back());
        engine::Resources::Add("UI/MakeGuide/MakeUI_" + std::to_string(n), typeid(engine::Prefab), mask);
    }
    /// Frames until the step's highlight is in place (0.3 s and one frame).
    void WaitForHighlight() { Tick(12); }
    void Tap(const std::string& name) { TouchTest::Tap(buttons[name]); }

    RectTransform* panel = nullptr;
    std::map<std::string, RectTransform*> buttons;
    std::vector<std::string> clicks;
    std::shared_ptr<engine::Prefab> mask;
    std::vector<std::shared_ptr<engine::TextAsset>> texts;
};

} // namespace

TEST_F(GuideControllerTest, AGuideFileGivesOneStepALineWithItsTexts)
{
    GuideFile(3, "Row/A@Press A@first\r\n\r\nRow/B@Press B\r\nRow/None@@gone\nRow/C\r\n");
    LogCapture log;
    GuideController* guide = GuideController::Instance();
    guide->Init(panel, 3, false);
    EXPECT_EQ(guide->MakeId(), 3);
    ASSERT_EQ(guide->NameArray().size(), 4u) << "empty lines are skipped";
    const auto& steps = guide->GuideList();
    ASSERT_EQ(steps.size(), 4u);
    struct Expect
    {
        const char* path;
        const char* speak;
        const char* name;
        bool found;
    };
    const Expect expected[] = {{"Row/A", "Press A", "first", true},
                               {"Row/B", "Press B", "", true},
                               {"Row/None", "", "gone", false},
                               {"Row/C", "", "", true}};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].hierarchyPath, expected[i].path);
        EXPECT_EQ(steps[i].speak, expected[i].speak);
        EXPECT_EQ(steps[i].name, expected[i].name);
        EXPECT_EQ(steps[i].nextNameUI, expected[i].name);
        EXPECT_EQ(static_cast<bool>(steps[i].go), expected[i].found) << expected[i].path;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no object at \"Row/None\""));
    ASSERT_NE(guide->Mask(), nullptr);
    EXPECT_TRUE(guide->Mask()->Parent() == panel) << "the mask goes under the target without another parent";
    EXPECT_EQ(guide->Find("Row/B"), buttons["B"]->GetGameObject());
    EXPECT_EQ(guide->Find("Row/Nothing"), nullptr);
}

TEST_F(GuideControllerTest, EachStepTakesOnePressOfItsObjectAndTheMaskBlocksTheRest)
{
    GuideFile(4, "Row/A@a@a\r\nRow/B@b@b\r\nRow/B@b@again\r\nRow/C@c@c\r\n");
    GuideController* guide = GuideController::Instance();
    guide->Init(panel, 4, false, UIController::Instance()->UIContent());
    ASSERT_NE(guide->Mask(), nullptr);
    Tap("A");
    EXPECT_TRUE(clicks.empty()) << "before the highlight the mask covers everything";

    WaitForHighlight();
    GameObject* a = buttons["A"]->GetGameObject();
    EXPECT_EQ(guide->Highlighted(), a);
    engine::Canvas* lifted = a->GetComponent<engine::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->OverrideSorting());
    EXPECT_EQ(lifted->SortingOrder(), GuideController::kHighlightSortingOrder);
    EXPECT_NE(a->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(guide->Mask()->GetSiblingIndex(), guide->Mask()->Parent()->ChildCount() - 1) << "drawn on top";

    Tap("B");
    EXPECT_TRUE(clicks.empty()) << "only the step's object takes touches";
    Tap("A");
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    Tick();
    EXPECT_EQ(a->GetComponent<engine::Canvas>(), nullptr) << "what the highlight added is gone";
    EXPECT_EQ(a->GetComponent<engine::GraphicRaycaster>(), nullptr);

    // The same object in two steps wants two presses.
    for (int press = 0; press < 2; ++press) {
        WaitForHighlight();
        Tap("B");
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "B"}));
    EXPECT_NE(guide->Mask(), nullptr);
    WaitForHighlight();
    Tap("C");
    Tick();
    EXPECT_EQ(guide->Mask(), nullptr) << "the guide is over";
    Tap("A");
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "B", "C", "A"})) << "the screen takes touches again";
}

TEST_F(GuideControllerTest, AStepWithoutItsObjectIsSkippedAndAnEmptyFileEndsAtOnce)
{
    GuideFile(5, "Row/Missing@x@y\r\nRow/C@c@c\r\n");
    GuideController* guide = GuideController::Instance();
    LogCapture log;
    guide->Init(panel, 5, false);
    WaitForHighlight();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "wait"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Row/Missing\" has no object to press; it is skipped"));
    WaitForHighlight();
    EXPECT_EQ(guide->Highlighted(), buttons["C"]->GetGameObject()) << "the guide went on to the next step";
    Tap("C");
    Tick();
    EXPECT_EQ(guide->Mask(), nullptr);

    GuideFile(6, "");
    guide->Init(panel, 6, false);
    Tick();
    EXPECT_EQ(guide->Mask(), nullptr) << "no steps: the mask goes at once";
    Tap("A");
    EXPECT_EQ(clicks, (std::vector<std::string>{"C", "A"}));
}

TEST_F(GuideControllerTest, AnObjectWithItsOwnCanvasKeepsItAndGetsItsSortingBack)
{
    GameObject* b = buttons["B"]->GetGameObject();
    engine::Canvas* own = b->AddComponent<engine::Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(3);
    engine::GraphicRaycaster* ownRaycaster = b->AddComponent<engine::GraphicRaycaster>();
    GuideFile(7, "Row/B@b@b");
    GuideController* guide = GuideController::Instance();
    guide->Init(panel, 7, false);
    WaitForHighlight();
    EXPECT_EQ(b->GetComponent<engine::Canvas>(), own);
    EXPECT_EQ(own->SortingOrder(), GuideController::kHighlightSortingOrder);
    Tap("B");
    Tick();
    EXPECT_EQ(b->GetComponent<engine::Canvas>(), own) << "its own canvas stays";
    EXPECT_EQ(b->GetComponent<engine::GraphicRaycaster>(), ownRaycaster);
    EXPECT_TRUE(own->OverrideSorting());
    EXPECT_EQ(own->SortingOrder(), 3);
}

TEST_F(GuideControllerTest, TheMainGuideReadsFileZero)
{
    GuideFile(0, "Row/A@a@a\r\n");
    GuideController* guide = GuideController::Instance();
    guide->Init(panel, 12, true);
    EXPECT_EQ(guide->GuideId(), 12);
    EXPECT_EQ(guide->MakeId(), 0);
    ASSERT_EQ(guide->GuideList().size(), 1u);
    WaitForHighlight();
    Tap("A");
    Tick();
    EXPECT_EQ(guide->Mask(), nullptr);
}

TEST_F(GuideControllerTest, TheAnalyticsKeyIsStoredOnceAndAnExistingValueIsKept)
{
    engine::Preferences& preferences = engine::Preferences::Shared();
    preferences.DeleteKey("guide_shop");
    preferences.SetString("guide_bag", "7");
    GuideController* guide = GuideController::Instance();
    guide->GuideAnalytics("guide_shop");
    guide->GuideAnalytics("guide_bag");
    EXPECT_EQ(preferences.GetString("guide_shop"), "1");
    EXPECT_EQ(preferences.GetString("guide_bag"), "7");
}
