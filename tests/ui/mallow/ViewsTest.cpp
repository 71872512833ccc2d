// The older framework's view manager and views: keys and messages, sorting orders and 3D steps, dismissal, group
// hiding, closing by level, listener wiring and its hand-over between views, head-up groups, the UI-root builder
// and particle orders.

#include "tests/ui/mallow/MallowUiTestSupport.h"

#include "core/mallow/messages/GameEventMgr.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "ui/mallow/listeners/UGUIEventListener.h"
#include "ui/mallow/views/GUIHelper.h"
#include "ui/mallow/views/ParticleOrderAutoSorter.h"
#include "ui/mallow/views/SorterTag.h"
#include "ui/mallow/views/UIMgr.h"

#include <gmock/gmock.h>

using namespace MallowFramework;
using engine::GameObject;
using engine::LogLevel;

namespace {

/// A view over an object made here, remembering its hooks.
class TestView : public UIBase
{
public:
    explicit TestView(UIDepth depth = UIDepth::Normal) : UIBase(depth) {}
    void onClick(const std::string& name) override { clicks.push_back(name); }
    void OnCreate() override { ++created; }
    void OnDestroy() override { ++destroyed; }
    std::vector<std::string> clicks;
    int created = 0;
    int destroyed = 0;
};

// Holds a manager and builds views around panels made on the spot. View only wraps a panel and
// registers it under its key; the tests then show it with Open or with a message.
class Views : public mallowui::MallowUiTest
{
protected:
    void SetUp() override
    {
        MallowUiTest::SetUp();
        mgr_ = std::make_shared<UIMgr>();
    }
    void TearDown() override
    {
        // The manager and the views it holds go first, while the runtime with their panels still
        // exists. The base's TearDown destroys that runtime.
        mgr_.reset();
        MallowUiTest::TearDown();
    }
    /// A panel under the UI root with `canvases` nested canvases (the panel's own included) and a button "okBtn".
    GameObject* Panel(const std::string& name, int canvases = 1)
    {
        GameObject* panel = GameObject::CreateWithRectTransform(name, GUIHelper::GetUIRootObj()->GetTransform());
        GameObject* inner = panel;
        // Starts at 1 because the panel counts as the first canvas, although no Canvas component
        // is added to it here. With three canvases this makes Inner1 (order 99) and, inside it,
        // Inner2 (order 98), so the nesting and the sorting orders run in opposite directions.
        for (int i = 1; i < canvases; ++i) {
            inner = GameObject::CreateWithRectTransform("Inner" + std::to_string(i), inner->GetTransform());
            inner->AddComponent<engine::Canvas>()->SetSortingOrder(100 - i);
        }
        // The button gives views something to wire: its name is what arrives in the click hook.
        GameObject* ok = GameObject::CreateWithRectTransform("okBtn", panel->GetTransform());
        ok->AddComponent<engine::Image>();
        ok->AddComponent<engine::Button>();
        return panel;
    }
    // Returns a shared pointer besides the one kept by the manager, so tests can look at the
    // view's state and counters after closing it.
    std::shared_ptr<TestView> View(const std::string& key, UILevel level = UILevel::Level2, int canvases = 1,
                                   UIDepth depth = UIDepth::Normal)
    {
        auto view = std::make_shared<TestView>(depth);
        view->CreateWithGO(Panel(key, canvases), level);
        mgr_->AddView(key, view);
        return view;
    }
    // Reads the canvas without a null check, so use it only for objects that already have one.
    static int Order(const GameObject* go) { return go->GetComponent<engine::Canvas>()->SortingOrder(); }

    std::shared_ptr<UIMgr> mgr_;
};

} // namespace

TEST_F(Views, TheManagerKeepsViewsByKeyAndAnswersTheUiChannel)
{
    // A new manager already knows these two keys before any test adds a view.
    EXPECT_THAT(mgr_->Keys(), ::testing::ElementsAre("UILogin", "UILoading"));
    engine::LogCapture log;
    EXPECT_FALSE(mgr_->Open("Missing"));
    mgr_->Close("Missing");
    EXPECT_EQ(mgr_->GetViewByType("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIMgr中不包含类型为Missing的UI"));
    auto first = View("Bag");
    // The key is taken, so the newcomer is refused with an error and the first view stays
    // registered.
    mgr_->AddView("Bag", std::make_shared<TestView>());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "添加类型为Bag的UI到UIMgr中失败！"));
    EXPECT_EQ(mgr_->GetViewByType("Bag"), first);

    // The UI channel's messages open and close views by the key in their first argument.
    GameEventMgr::GetInstance().DispatchEvent("OpenUIWithReturn", EventType::UIMsg, {std::string("Bag")});
    EXPECT_TRUE(first->IsShow());
    EXPECT_EQ(first->created, 1);
    GameEventMgr::GetInstance().DispatchEvent("CloseUI", EventType::UIMsg, {std::string("Bag")});
    EXPECT_FALSE(first->IsShow()) << "a wrapped view is hidden when closed";
    EXPECT_EQ(first->destroyed, 1);
    // Has the same name and argument as the message that opened the view above; only the channel
    // differs.
    GameEvent server{EventType::ServerMsg, EventData{"OpenUIWithReturn", std::vector<std::any>{std::string("Bag")}}};
    EXPECT_FALSE(mgr_->IsHasHandler(server)) << "only the UI channel";

    // A resource view makes its panel from its template, named after it.
    EXPECT_TRUE(mgr_->Open("UILogin"));
    std::shared_ptr<UIBase> login = mgr_->GetViewByType("UILogin");
    ASSERT_NE(login->Panel(), nullptr);
    EXPECT_EQ(login->Panel()->Name(), "UILogin");
    EXPECT_EQ(login->Name, "UILogin");
    EXPECT_EQ(login->Panel()->GetTransform()->Parent(), GUIHelper::GetUIRootObj()->GetTransform());
    EXPECT_NE(login->sorterTag(), nullptr);
    EXPECT_TRUE(login->uiCanvas()->OverrideSorting());
    const engine::Ref<GameObject> panel(login->Panel());
    mgr_->Close("UILogin");
    Tick();
    EXPECT_FALSE(panel.Get()) << "a resource view's panel is destroyed";
    // The view itself stays registered after its panel is gone, so it must not keep a pointer to
    // the destroyed object.
    EXPECT_EQ(login->Panel(), nullptr);
}

// Follows the canvas orders through opening, moving and closing. Within a view each canvas is 2
// above the one before, and the next view starts 4 above the last canvas: Bottom 1, A 5, 7 and 9,
// B 13, Top 17.
TEST_F(Views, CanvasesTakeConsecutiveEvenOrdersByDepthLayerAndMoveToTop)
{
    auto a = View("A", UILevel::Level2, 3);
    auto b = View("B");
    auto top = View("Top", UILevel::Level2, 1, UIDepth::Top);
    auto bottom = View("Bottom", UILevel::Level2, 1, UIDepth::Bottom);
    // Top is opened first and Bottom last, so the result can only come from the depth layers and
    // not from the order of opening.
    for (const char* key : {"Top", "A", "B", "Bottom"}) {
        mgr_->Open(key);
    }
    // Bottom first, then A and B in the order they joined, then Top.
    EXPECT_EQ(Order(bottom->Panel()), 1);
    EXPECT_EQ(Order(a->Panel()), 5);
    // A's canvases in the order they had: its own (0), then Inner2 (98), then Inner1 (99).
    EXPECT_EQ(Order(a->Panel()->GetTransform()->Find("Inner1/Inner2")->GetGameObject()), 7);
    EXPECT_EQ(Order(a->Panel()->GetTransform()->Find("Inner1")->GetGameObject()), 9);
    EXPECT_EQ(Order(b->Panel()), 13) << "three canvases from 5 leave the next view at 13";
    EXPECT_EQ(Order(top->Panel()), 17);
    // Panels follow the sorting among their siblings.
    EXPECT_LT(bottom->Panel()->GetTransform()->GetSiblingIndex(), a->Panel()->GetTransform()->GetSiblingIndex());
    EXPECT_LT(b->Panel()->GetTransform()->GetSiblingIndex(), top->Panel()->GetTransform()->GetSiblingIndex());

    // A and B change places within their layer: B now starts at 5, and A follows with 9, 11 and
    // 13. Together they need the same room as before, so Top still lands on 17.
    a->BringTop();
    EXPECT_EQ(Order(b->Panel()), 5);
    EXPECT_EQ(Order(a->Panel()), 9);
    EXPECT_EQ(Order(top->Panel()), 17) << "moved to the top of its own layer only";

    engine::LogCapture log;
    UISorterMgr& sorter = mgr_->GetUISorterMgr();
    sorter.AddPanel(a.get());
    sorter.AddPanel(nullptr);
    // Closing takes B out of the sorter, so the two calls after it work on a view that is no
    // longer listed and must each warn. The list below is exact, so Close itself may not add a
    // warning.
    mgr_->Close("B");
    sorter.RemovePanel(b.get());
    sorter.MovePanelToTop(b.get());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"A已经在uiSortList中添加过了！", "添加到UISortMgr中的ui不能为空！",
                                        "UISortMgr中不包含 B,移除UI面板失败！",
                                        "UISortMgr中不包含 B,MoveToTop-UI面板失败！"}));
    // Shared by both lookups: the first one fills in A's position, so the -1 at the end shows that
    // a failed lookup resets it.
    int index = -1;
    EXPECT_TRUE(sorter.IsContainSorter(a.get(), index));
    EXPECT_FALSE(sorter.IsContainSorter(b.get(), index));
    EXPECT_EQ(index, -1);
    // Without a view the answer is 0, not the start value 3 that was passed in.
    EXPECT_EQ(sorter.SortIndexSetter(nullptr, 3), 0);
}

// Walks through the step along z that a panel takes from the space in its tag. The returned number
// is the z for the next panel, while the panel itself is moved as a side effect.
TEST_F(Views, DepthStepsInThreeDimensions)
{
    UISorterMgr& sorter = mgr_->GetUISorterMgr();
    GameObject* panel = Panel("P");
    EXPECT_EQ(sorter.SortTag3DSetter(panel, 4.0f, true), 4.0f) << "no tag: z unchanged";
    auto* tag = panel->AddComponent<SorterTag>();
    struct Case
    {
        int space;
        float z;
        bool higher;
        float answer;
        float localZ;
    };
    // With higher set, the space is subtracted first and the panel goes to the result: -50 less 50
    // puts it at -100, which is also the answer. Without it, the panel is put at the given z and
    // the space is added only to the answer: placed at 10, answer 60.
    const Case cases[] = {
        {0, 0.0f, true, 0.0f, 99.0f}, // a first view without a step keeps its z
        {50, 0.0f, true, -50.0f, -50.0f},
        {50, -50.0f, true, -100.0f, -100.0f},
        {50, 10.0f, false, 60.0f, 10.0f},
    };
    for (const Case& c : cases) {
        tag->Space3D = c.space;
        // Put back before each case. The 99 shows whether z was written at all, and the 1 and 2
        // show that x and y are left alone.
        panel->GetTransform()->SetLocalPosition({1, 2, 99});
        EXPECT_EQ(sorter.SortTag3DSetter(panel, c.z, c.higher), c.answer) << c.space << " " << c.z;
        EXPECT_EQ(panel->GetTransform()->LocalPosition(), engine::Vector3(1, 2, c.localZ));
    }
    panel->SetActive(false);
    EXPECT_EQ(sorter.SortTag3DSetter(panel, 7.0f, true), 7.0f) << "an inactive panel is passed over";
    // A missing panel answers 0, unlike the inactive one above, which passes the given z on.
    EXPECT_EQ(sorter.SortTag3DSetter(nullptr, 7.0f, true), 0.0f);
}

TEST_F(Views, AClickDismissesOnlyTheFirstOtherDismissableViewAndStashesKeepTheExceptions)
{
    auto a = View("A");
    auto b = View("B");
    auto c = View("C", UILevel::Level1);
    for (const char* key : {"A", "B", "C"}) {
        mgr_->Open(key);
    }
    a->SetOutTouchDisappear();
    b->SetOutTouchDisappear();
    // B is marked a second time. The clicks below still take down one view each, first A and then
    // B.
    b->SetOutTouchDisappear();
    // The event comes from C, which is not marked itself. One click hides A and stops there, so B
    // needs another.
    c->onEvent("onClick");
    EXPECT_FALSE(a->IsShow());
    EXPECT_TRUE(b->IsShow());
    a->onEvent("onDown");
    c->onEvent("onClick");
    EXPECT_FALSE(b->IsShow());

    // Group hiding: every shown view but the exceptions, shown again in order.
    mgr_->Open("A");
    mgr_->Open("B");
    mgr_->StashAndHideAllUI("", {"B"});
    EXPECT_FALSE(a->IsShow());
    EXPECT_TRUE(b->IsShow());
    EXPECT_FALSE(c->IsShow());
    mgr_->PopAndShowAllUI();
    EXPECT_TRUE(a->IsShow() && c->IsShow());

    // Only C was made with Level1. A has the helper's default, Level2, and must stay.
    mgr_->CloseUIByLevel(UILevel::Level1);
    EXPECT_FALSE(c->IsShow());
    EXPECT_TRUE(a->IsShow());
}

TEST_F(Views, ControlsReachTheirViewsHooksByNameAndOneViewTakesOverFromAnother)
{
    auto a = View("A");
    mgr_->Open("A");
    GameObject* ok = a->Panel()->GetTransform()->Find("okBtn")->GetGameObject();
    // The test adds no listener itself; it is there because the view has wired the controls below
    // its panel by the time it is open.
    auto* listener = ok->GetComponent<UGUIEventListener>();
    ASSERT_NE(listener, nullptr);
    listener->onClick.Invoke("okBtn");
    EXPECT_THAT(a->clicks, ::testing::ElementsAre("okBtn"));
    // The number itself does not matter. It is remembered so that a second AttachListener can be
    // compared with it.
    const size_t hooks = listener->onClick.Count();
    a->AttachListener(a->Panel());
    EXPECT_EQ(listener->onClick.Count(), hooks) << "attaching again adds no second set";

    // Another view takes the control over: the first view hears nothing more from it.
    auto other = std::make_shared<TestView>();
    // This view has no panel of its own and takes just the one control, which is enough to become
    // its owner.
    other->AddEventaHandler(ok->GetComponent<engine::Button>());
    listener->onClick.Invoke("okBtn");
    EXPECT_THAT(a->clicks, ::testing::ElementsAre("okBtn"));
    EXPECT_THAT(other->clicks, ::testing::ElementsAre("okBtn"));
    // And a view that goes away takes its hooks with it.
    other.reset();
    // Zero also means that A's hooks were really removed at the take-over: A is still alive, but
    // it does not get the control back.
    EXPECT_EQ(listener->onClick.Count(), 0u);
    EXPECT_EQ(listener->uiHandler(), nullptr);
}

TEST_F(Views, HeadUpLabelsFillGroupsOfTwentyFiveAndTheHostGroupStaysLast)
{
    GameObject* board = mgr_->HUDTopBoardRoot();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetTransform()->Parent(), GUIHelper::GetUIRootObj()->GetTransform());
    // The board's canvas lies two orders below the UI root's own.
    EXPECT_EQ(Order(board), GUIHelper::GetUIRoot()->SortingOrder() - 2);
    EXPECT_FALSE(mgr_->HUDTopBoradCache()->ActiveSelf());
    std::vector<GameObject*> labels;
    // Labels 0 to 24 fill the first group, and label 25 is the first to need a new one, so 26
    // labels make two groups.
    for (int i = 0; i < 26; ++i) {
        labels.push_back(mgr_->CreateHUD("label" + std::to_string(i)));
    }
    EXPECT_EQ(mgr_->HUDGroupCount(), 2u);
    EXPECT_EQ(labels[0]->GetTransform()->Parent(), labels[24]->GetTransform()->Parent());
    EXPECT_NE(labels[25]->GetTransform()->Parent(), labels[24]->GetTransform()->Parent());
    EXPECT_EQ(board->GetTransform()->GetChild(board->ChildCount() - 1)->GetGameObject(), mgr_->GetHostHUDRoot());
    EXPECT_EQ(mgr_->GetHostHUDRoot()->GetTransform()->LocalScale(), engine::Vector3::zero);
    EXPECT_EQ(labels[25]->GetTransform()->Parent()->GetSiblingIndex(), 0) << "a new group comes first";
}

TEST_F(Views, TheUiRootBuilderMakesItsObjectsOnceFromTheTemplateAndTheSettings)
{
    engine::GameObject* root = GUIHelper::GetUIRootObj();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Canvas");
    EXPECT_TRUE(root->GetTransform()->Parent()->GetGameObject()->CompareTag("UIRoot"));
    EXPECT_NE(GUIHelper::GetUICamera(), nullptr);
    EXPECT_EQ(GUIHelper::GetUIRoot()->WorldCamera(), GUIHelper::GetUICamera());
    // Helper calls before this line have asked for the root several times, so a builder that made
    // a new one on each call would be caught here.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("UIRoot").size(), 1u) << "the tagged root is found, not copied";

    const int mask = GUIHelper::DefaultSceneCullMask();
    for (const char* layer : {"Default", "Water", "Terrain", "Building", "SmallBuilding", "Sky", "Grass", "Ground"}) {
        // An unknown layer name gives -1, and shifting by a negative number is undefined, so the
        // test has to stop before the next line.
        ASSERT_GE(engine::LayerMask::NameToLayer(layer), 0) << layer;
        EXPECT_TRUE(mask & (1 << engine::LayerMask::NameToLayer(layer))) << layer;
    }
    EXPECT_FALSE(mask & (1 << engine::LayerMask::NameToLayer("UI")));

    engine::Camera* main = GUIHelper::GetMainCamera();
    ASSERT_NE(main, nullptr);
    // The first call may build the camera; the second must hand back the same one.
    EXPECT_EQ(GUIHelper::GetMainCamera(), main);
    EXPECT_TRUE(main->GetGameObject()->CompareTag("MainCamera"));
    EXPECT_EQ(main->GetTransform()->Parent()->GetGameObject()->Name(), "Main Camera Root");
    EXPECT_EQ(main->NearClipPlane(), 1.0f);
    EXPECT_EQ(main->CullingMask(), mask);
    auto* box = main->GetGameObject()->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Center(), engine::Vector3(0, 0, 5));
    EXPECT_NE(GUIHelper::GetMainCamCtrl(), nullptr);

    // Moved away from the origin before the effect camera is asked for, so a camera left at its
    // default place would fail the comparison.
    main->GetTransform()->SetPosition({3, 4, 5});
    engine::Camera* effect = GUIHelper::GetEffectCamera();
    EXPECT_FALSE(effect->Enabled());
    EXPECT_EQ(effect->GetTransform()->Position(), engine::Vector3(3, 4, 5)) << "it follows the main camera";
    EXPECT_NE(effect->GetGameObject()->GetComponent<engine::CameraBlur>(), nullptr);
}

TEST_F(Views, SubViewsAdoptChildrenAndGoWithTheirParentAndTheBlurLayerComesFirst)
{
    auto a = View("A", UILevel::Level1);
    GameObject::CreateWithRectTransform("Tabs", a->Panel()->GetTransform());
    mgr_->Open("A");
    auto sub = std::make_shared<TestView>();
    // Looks for the child by name and makes it the sub view's panel, so the child has to exist
    // already. The sub view takes the child's name as its own.
    a->AttachSubPanel("Tabs", sub, UILevel::Level2);
    // There is no such child, so nothing joins the list. The two sub views counted below are
    // "Tabs" and the registered one.
    a->AttachSubPanel("Missing", std::make_shared<TestView>(), UILevel::Level2);
    auto registered = std::make_shared<TestView>(UIDepth::Bottom);
    a->RegisterSubPanel(registered);
    ASSERT_EQ(a->SubViews().size(), 2u);
    EXPECT_EQ(sub->Name, "Tabs");
    EXPECT_EQ(registered->uiDepthLayer, UIDepth::Normal) << "a registered sub view takes its parent's layer";

    a->ShowUIBlur();
    engine::Transform* blur = a->Panel()->GetTransform()->Find("blur_A");
    ASSERT_NE(blur, nullptr);
    // Siblings are drawn in order, so index 0 puts the blur behind everything else in the panel.
    EXPECT_EQ(blur->GetSiblingIndex(), 0);
    EXPECT_NE(blur->GetGameObject()->GetComponent<engine::RawImage>(), nullptr);

    mgr_->Close("A");
    EXPECT_TRUE(a->SubViews().empty());
    // The test still holds the sub view, so it can see that closing the parent cleared the sub
    // view's panel and ran its destroy hook exactly once.
    EXPECT_EQ(sub->Panel(), nullptr);
    EXPECT_EQ(sub->destroyed, 1);
}

TEST_F(Views, ParticleEffectsKeepTheirOffsetFromTheirPanelsCanvas)
{
    GameObject* panel = Panel("Fx");
    // The Panel helper adds no canvas to the panel itself, and the sorter needs one to measure
    // against.
    auto* canvas = panel->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(10);
    GameObject* sparkGo = GameObject::Create("Spark", panel->GetTransform());
    auto* spark = sparkGo->AddComponent<engine::ParticleSystem>();
    spark->renderer.sortingOrder = 13;
    // Both orders are set before the sorter's first frame, so the offset it finds is 13 - 10 = 3.
    // When the canvas moves to 40, the effect follows to 43.
    auto* sorter = panel->AddComponent<ParticleOrderAutoSorter>();
    Tick();
    EXPECT_EQ(sorter->Count(), 1);
    canvas->SetSortingOrder(40);
    Tick();
    EXPECT_EQ(spark->renderer.sortingOrder, 43);
    sorter->RemoveConponent(spark);
    canvas->SetSortingOrder(60);
    Tick();
    // Once removed, the effect keeps its last order; if it were still followed it would now be at
    // 63.
    EXPECT_EQ(spark->renderer.sortingOrder, 43);
}
