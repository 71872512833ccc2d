// The game's controls driven through the UI controller's event system with scripted touches: the button's press
// animation and click sound, the slider's ceiling, the touch listeners, the toggle dressing, the collider that
// follows its rectangle, lifted layers taking touches, the touch-routing hooks and the message box's buttons.

#include "tests/ui/UiTestSupport.h"

#include "core/input/UIPointerHooks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/BoxCollider2D.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"
#include "ui/demo/UISamplePage.h"
#include "ui/depth/UIDepth.h"
#include "ui/panels/MessageBox.h"
#include "ui/widgets/ButtonInfo.h"
#include "ui/widgets/CustomSlider.h"
#include "ui/widgets/EndDragListener.h"
#include "ui/widgets/EventTriggerListener.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/Rect2DColliderResizer.h"
#include "ui/widgets/ToggleEx.h"

#include <any>
#include <array>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr float kDt = 1.0f / 30.0f;

class WidgetControlsTest : public uitest::UiTest
{
public:
    void SetUp() override
    {
        engine::input::Reset();
        engine::input::SetScreenSize(1080, 1920);
        assets_ = uitest::BuildAssets();
        UiTest::SetUp();
        runtime_->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        ui_ = UIController::Instance();
        ASSERT_NE(ui_, nullptr);
    }
    void TearDown() override
    {
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
        engine::input::Reset();
    }

    /// Frames with the input fed since the last one.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine::input::BeginFrame(kDt);
            runtime_->Step(kDt);
        }
    }
    /// The screen point `pos` pixels from the screen's centre (the canvas is 1080 x 1920 at scale 1).
    static Vector2 At(Vector2 pos) { return Vector2(540.0f + pos.x, 960.0f + pos.y); }
    static void Down(Vector2 p) { engine::input::FeedTouch(0, engine::input::TouchEvent::Down, p.x, p.y); }
    static void Move(Vector2 p) { engine::input::FeedTouch(0, engine::input::TouchEvent::Move, p.x, p.y); }
    static void Up(Vector2 p) { engine::input::FeedTouch(0, engine::input::TouchEvent::Up, p.x, p.y); }
    void Tap(Vector2 p)
    {
        Down(p);
        Tick();
        Up(p);
        Tick();
    }
    /// A press at `from`, moves in `steps` frames to `to`, and the release there.
    void Drag(Vector2 from, Vector2 to, int steps = 4)
    {
        Down(from);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Tick();
        }
        Up(to);
        Tick();
    }
    /// A rectangle centred on its parent's centre plus `pos` (under the page content when no parent is given).
    RectTransform* Rect(const std::string& name, Vector2 pos, Vector2 size, engine::Transform* parent = nullptr)
    {
        GameObject* go = GameObject::CreateWithRectTransform(name, parent != nullptr ? parent : ui_->UIContent());
        RectTransform* rt = go->GetRectTransform();
        rt->SetAnchorMin(Vector2(0.5f, 0.5f));
        rt->SetAnchorMax(Vector2(0.5f, 0.5f));
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    /// An image that takes touches.
    engine::Image* Picture(const std::string& name, Vector2 pos, Vector2 size, engine::Transform* parent = nullptr)
    {
        return Rect(name, pos, size, parent)->GetGameObject()->AddComponent<engine::Image>();
    }
    /// A button as a template copy wakes: image, settings and button added to an inactive object at `scale`.
    MyButton* Button(const std::string& name, Vector2 pos, float scale, const std::string& clip, bool playAnim = true)
    {
        RectTransform* rt = Rect(name, pos, Vector2(200, 120));
        GameObject* go = rt->GetGameObject();
        go->SetActive(false);
        rt->SetLocalScale(Vector3::one * scale);
        go->AddComponent<engine::Image>();
        auto* info = go->AddComponent<ButtonInfo>();
        info->clipName = clip;
        info->isPlayAnim = playAnim;
        auto* button = go->AddComponent<MyButton>();
        go->SetActive(true);
        return button;
    }
    /// The screen point at the centre of a rectangle (overlay canvases: world space is screen pixels).
    static Vector2 CentreOf(const RectTransform* rect)
    {
        std::array<Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }
    static void ExpectScale(const engine::Transform* t, float s)
    {
        EXPECT_NEAR(t->LocalScale().x, s, 1e-4f);
        EXPECT_NEAR(t->LocalScale().y, s, 1e-4f);
        EXPECT_NEAR(t->LocalScale().z, s, 1e-4f);
    }

    UIController* ui_ = nullptr;
};

TEST_F(WidgetControlsTest, TheUiHasAnEventSystemAndAnswersTheTouchRouting)
{
    GameObject* system = GameObject::Find("EventSystem");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetComponents<engine::EventSystem>().size(), 1u);
    EXPECT_EQ(system->GetComponents<engine::StandaloneInputModule>().size(), 1u);
    EXPECT_NE(ui_->GetComponent<engine::GraphicRaycaster>(), nullptr);

    Picture("Counter", Vector2(-300, 500), Vector2(200, 100));
    Tick();
    EXPECT_TRUE(ArcadeFramework::UIPointerHooks::IsPointerOverUI(At(Vector2(-300, 500))));
    EXPECT_FALSE(ArcadeFramework::UIPointerHooks::IsPointerOverUI(At(Vector2(300, -500))));
    Vector2 local;
    RectTransform* rect = Rect("Stick", Vector2(100, -200), Vector2(300, 300));
    ASSERT_TRUE(ArcadeFramework::UIPointerHooks::ScreenPointToLocalPoint(rect, At(Vector2(130, -250)), local));
    EXPECT_NEAR(local.x, 30.0f, 1e-3f);
    EXPECT_NEAR(local.y, -50.0f, 1e-3f);
}

TEST_F(WidgetControlsTest, PressingShrinksTheButtonAndReleasingRestoresItInRealTime)
{
    struct Case
    {
        const char* name;
        float timeScale;
        bool animChild; // ButtonInfo.animTrans names a child at scale 1.5
        bool playAnim;
        float pressedOwn;
        float pressedChild;
    };
    const Case cases[] = {
        {"running game", 1.0f, false, true, 1.86f, 1.5f},
        {"paused game", 0.0f, false, true, 1.86f, 1.5f},
        {"another transform", 1.0f, true, true, 2.0f, 1.5f * 0.93f},
        {"animation off", 1.0f, false, false, 2.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyButton* button = Button(c.name, Vector2(0, 0), 2.0f, GameAudio::Button_Click_Big, c.playAnim);
        RectTransform* child = Rect("Icon", Vector2(0, 0), Vector2(50, 50), button->GetTransform());
        child->SetLocalScale(Vector3::one * 1.5f);
        if (c.animChild) {
            button->GetButtonInfo()->animTrans = child;
        }
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        Tick();
        engine::Time::SetTimeScale(c.timeScale);

        Down(At(Vector2(0, 0)));
        Tick(2);
        if (c.playAnim) {
            const float midway = c.animChild ? child->LocalScale().x : button->GetTransform()->LocalScale().x;
            const float rest = c.animChild ? 1.5f : 2.0f;
            EXPECT_LT(midway, rest) << "under way";
            EXPECT_GT(midway, rest * 0.93f + 1e-3f) << "not at once";
        }
        Tick(4);
        ExpectScale(button->GetTransform(), c.pressedOwn);
        ExpectScale(child, c.pressedChild);
        Up(At(Vector2(0, 0)));
        Tick(6);
        ExpectScale(button->GetTransform(), 2.0f);
        ExpectScale(child, 1.5f);
        EXPECT_EQ(clicks, 1);

        engine::Time::SetTimeScale(1.0f);
        engine::Object::Destroy(button->GetGameObject());
        Tick();
    }
}

TEST_F(WidgetControlsTest, AButtonHiddenWhilePressedComesBackAtRest)
{
    MyButton* button = Button("Hidden", Vector2(0, 0), 2.0f, GameAudio::Button_Click_Big);
    Tick();
    Down(At(Vector2(0, 0)));
    Tick(6);
    ExpectScale(button->GetTransform(), 1.86f);
    button->GetGameObject()->SetActive(false);
    Up(At(Vector2(0, 0)));
    Tick();
    button->GetGameObject()->SetActive(true);
    ExpectScale(button->GetTransform(), 2.0f);
}

TEST_F(WidgetControlsTest, EveryClickPlaysTheButtonsSoundOrLogsThatItHasNone)
{
    Button("ShopBtn", Vector2(-250, 0), 1.0f, "");
    Button("BuyBtn", Vector2(250, 0), 1.0f, GameAudio::Button_Click_Big);
    Tick();
    LogCapture capture;
    Tap(At(Vector2(-250, 0)));
    Tap(At(Vector2(-250, 0)));
    auto silentLines = [&] {
        int n = 0;
        for (const std::string& line : capture.Texts(LogLevel::Info)) {
            if (line.find("ShopBtn没有音效") != std::string::npos && line.find("[ERROR]") != std::string::npos) {
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(silentLines(), 2);
    EXPECT_TRUE(AudioCtrl::Instance().SingleSound2DPlayers().empty()) << "nothing played";

    Tap(At(Vector2(250, 0)));
    EXPECT_EQ(silentLines(), 2);
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "BuyBtn没有音效"));
    const auto& players = AudioCtrl::Instance().SingleSound2DPlayers();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_TRUE(players[0]->isSameClip("Button_Click_Big"));
}

TEST_F(WidgetControlsTest, TheSliderStopsAtItsCeilingHoweverTheValueChanges)
{
    // Track 1000 wide (screen x 40..1040), handle 40 wide; the value grows left to right from 0 to 1.
    auto makeSlider = [&](const std::string& name) {
        RectTransform* root = Rect(name, Vector2(0, 0), Vector2(1000, 40));
        GameObject* go = root->GetGameObject();
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        RectTransform* area = Rect("Handle Slide Area", Vector2(0, 0), Vector2(0, 0), root);
        area->SetAnchorMin(Vector2(0, 0));
        area->SetAnchorMax(Vector2(1, 1));
        RectTransform* handle = Rect("Handle", Vector2(0, 0), Vector2(40, 40), area);
        handle->GetGameObject()->AddComponent<engine::Image>();
        auto* slider = go->AddComponent<CustomSlider>();
        slider->SetHandleRect(handle);
        slider->SetValue(0.2f);
        go->SetActive(true);
        return slider;
    };
    auto x = [](float value) { return At(Vector2(-500.0f + 1000.0f * value, 0)); };

    struct Case
    {
        const char* name;
        void (*act)(WidgetControlsTest&, CustomSlider*, Vector2 (*)(float));
        float expected;
    };
    const Case cases[] = {
        {"handle dragged to 0.9", [](WidgetControlsTest& t, CustomSlider*, auto at) { t.Drag(at(0.2f), at(0.9f)); },
         0.6f},
        {"track tapped at 0.9", [](WidgetControlsTest& t, CustomSlider*, auto at) { t.Tap(at(0.9f)); }, 0.6f},
        {"set from code to 0.9", [](WidgetControlsTest&, CustomSlider* s, auto) { s->SetValue(0.9f); }, 0.6f},
        {"handle dragged to 0.4", [](WidgetControlsTest& t, CustomSlider*, auto at) { t.Drag(at(0.2f), at(0.4f)); },
         0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomSlider* slider = makeSlider(c.name);
        std::vector<float> ceilings;
        slider->onEnableMaxValueChange.Add([&](float v) { ceilings.push_back(v); });
        slider->SetEnableMaxValue(0.6f);
        EXPECT_EQ(ceilings, std::vector<float>{0.6f});
        float reported = -1.0f;
        slider->onValueChanged.Add([&](float v) { reported = v; });
        Tick();

        c.act(*this, slider, +x);
        EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
        EXPECT_NEAR(reported, c.expected, 1e-4f);
        // The bar still spans the whole range: the handle sits at the value's share of the track.
        EXPECT_NEAR(slider->NormalizedValue(), c.expected, 1e-4f);
        EXPECT_NEAR(slider->HandleRect()->AnchorMin().x, c.expected, 1e-4f);
        engine::Object::Destroy(slider->GetGameObject());
        Tick();
    }
}

/// What a touch listener's handlers saw: "kind:object:first parameter".
struct Seen
{
    std::vector<std::string> calls;

    OnTouchEventHandle Handler(const std::string& kind)
    {
        return [this, kind](GameObject* go, engine::BaseEventData&, const std::vector<std::any>& params) {
            std::string first;
            if (!params.empty() && params[0].type() == typeid(std::string)) {
                first = std::any_cast<std::string>(params[0]);
            }
            calls.push_back(kind + ":" + (go != nullptr ? go->Name() : "null") + ":" + first);
        };
    }
    /// The calls of the given kinds only, in order.
    std::vector<std::string> Only(const std::vector<std::string>& kinds) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            for (const std::string& kind : kinds) {
                if (call.rfind(kind + ":", 0) == 0) {
                    out.push_back(call);
                }
            }
        }
        return out;
    }
};

TEST_F(WidgetControlsTest, ASecondHandlerOfAKindReplacesTheFirst)
{
    engine::Image* coin = Picture("Coin", Vector2(0, 0), Vector2(200, 200));
    EventTriggerListener* listener = EventTriggerListener::Get(coin->GetGameObject());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(EventTriggerListener::Get(coin->GetGameObject()), listener);
    EXPECT_EQ(coin->GetGameObject()->GetComponents<EventTriggerListener>().size(), 1u);
    EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);

    Seen seen;
    listener->SetEventHandle(EnumTouchEventType::OnClick, seen.Handler("h1"), {std::string("p1")});
    listener->SetEventHandle(EnumTouchEventType::OnClick, seen.Handler("h2"), {std::string("p2")});
    listener->SetEventHandle(static_cast<EnumTouchEventType>(14), seen.Handler("bad"));
    EXPECT_EQ(listener->GetHandle(static_cast<EnumTouchEventType>(14)), nullptr);
    Tick();
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(seen.calls, std::vector<std::string>{"h2:Coin:p2"});

    seen.calls.clear();
    EventTriggerListener::RemoveHandle(listener->GetHandle(EnumTouchEventType::OnClick));
    Tap(At(Vector2(0, 0)));
    EXPECT_TRUE(seen.calls.empty());
    // A handler can be set again after the kind's was removed; OnDestory drops every kind's.
    listener->SetEventHandle(EnumTouchEventType::OnClick, seen.Handler("h3"));
    listener->SetEventHandle(EnumTouchEventType::OnDown, seen.Handler("down"));
    listener->OnDestory();
    Tap(At(Vector2(0, 0)));
    EXPECT_TRUE(seen.calls.empty());
    EXPECT_NE(listener->GetHandle(EnumTouchEventType::OnClick), nullptr) << "the handles stay, empty";
}

TEST_F(WidgetControlsTest, TouchesReachTheListenersHandlersWithItsObject)
{
    // The finger lands on a child without handlers; the events go up to the listener on the parent.
    engine::Image* coin = Picture("Coin", Vector2(-200, 0), Vector2(200, 200));
    Picture("Shine", Vector2(0, 0), Vector2(100, 100), coin->GetTransform());
    engine::Image* bin = Picture("Bin", Vector2(300, 0), Vector2(200, 200));
    Seen seen;
    const char* kinds[] = {"OnClick",        "OnDoubleClick", "OnDown", "OnUp",      "OnEnter", "OnExit",   "OnSelect",
                           "OnUpdateSelect", "OnDeSelect",    "OnDrag", "OnDragEnd", "OnDrop",  "OnScroll", "OnMove"};
    for (int i = 0; i < EventTriggerListener::kKinds; ++i) {
        EventTriggerListener::Get(coin->GetGameObject())
            ->SetEventHandle(static_cast<EnumTouchEventType>(i), seen.Handler(kinds[i]), {std::string("coin")});
        EventTriggerListener::Get(bin->GetGameObject())
            ->SetEventHandle(static_cast<EnumTouchEventType>(i), seen.Handler(kinds[i]), {std::string("bin")});
    }
    Tick();

    struct Case
    {
        const char* name;
        void (*act)(WidgetControlsTest&);
        std::vector<std::string> watched;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> pointer = {"OnClick", "OnDown", "OnUp",      "OnEnter",
                                              "OnExit",  "OnDrag", "OnDragEnd", "OnDrop"};
    const Case cases[] = {
        {"tap",
         [](WidgetControlsTest& t) { t.Tap(At(Vector2(-200, 0))); },
         pointer,
         {"OnEnter:Coin:coin", "OnDown:Coin:coin", "OnUp:Coin:coin", "OnClick:Coin:coin", "OnExit:Coin:coin"}},
        {"double tap",
         [](WidgetControlsTest& t) {
             t.Tap(At(Vector2(-200, 0)));
             t.Tap(At(Vector2(-200, 0)));
         },
         {"OnClick", "OnDown", "OnUp"},
         {"OnDown:Coin:coin", "OnUp:Coin:coin", "OnClick:Coin:coin", "OnDown:Coin:coin", "OnUp:Coin:coin",
          "OnClick:Coin:coin"}},
        {"drag onto the bin",
         [](WidgetControlsTest& t) { t.Drag(At(Vector2(-200, 0)), At(Vector2(300, 0)), 2); },
         pointer,
         {"OnEnter:Coin:coin", "OnDown:Coin:coin", "OnExit:Coin:coin", "OnDrag:Coin:coin", "OnEnter:Bin:bin",
          "OnDrag:Coin:coin", "OnUp:Coin:coin", "OnDrop:Bin:bin", "OnDragEnd:Coin:coin", "OnExit:Bin:bin"}},
        {"selection, keys and the wheel",
         [](WidgetControlsTest& t) {
             engine::EventSystem* system = engine::EventSystem::Current();
             system->SetSelectedGameObject(GameObject::Find("Coin"));
             t.Tick();
             engine::input::FeedKey(engine::KeyCode::RightArrow, true);
             t.Tick();
             engine::input::FeedKey(engine::KeyCode::RightArrow, false);
             t.Tick();
             system->SetSelectedGameObject(nullptr);
             const Vector2 over = At(Vector2(300, 0));
             engine::input::FeedMouseMove(over.x, over.y);
             t.Tick();
             engine::input::FeedScroll(0, -2);
             t.Tick();
         },
         {"OnSelect", "OnMove", "OnDeSelect", "OnScroll"},
         {"OnSelect:Coin:coin", "OnMove:Coin:coin", "OnDeSelect:Coin:coin", "OnScroll:Bin:bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.calls.clear();
        c.act(*this);
        EXPECT_EQ(seen.Only(c.watched), c.expected);
        EXPECT_TRUE(seen.Only({"OnDoubleClick"}).empty()) << "no event calls the double-click handler";
        Tick(20); // past the double-click time between cases
    }
    EXPECT_FALSE(seen.Only({"OnUpdateSelect"}).empty()) << "each frame while selected";
    // The mouse still hovers the bin: its exit at shutdown must not reach the handlers of this test.
    EventTriggerListener::Get(coin->GetGameObject())->RemoveAllHandle();
    EventTriggerListener::Get(bin->GetGameObject())->RemoveAllHandle();
}

TEST_F(WidgetControlsTest, TheEndOfADragOfAScrollViewReachesTheDragEndHandlers)
{
    // A paging view: the listener sits next to the scroll view that takes the drag.
    engine::Image* view = Picture("Pages", Vector2(0, 0), Vector2(600, 600));
    RectTransform* content = Rect("Content", Vector2(0, 0), Vector2(600, 1800), view->GetTransform());
    auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    EndDragListener* listener = EndDragListener::Get(view->GetGameObject());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(EndDragListener::Get(view->GetGameObject()), listener);
    EXPECT_EQ(EndDragListener::Get(nullptr), nullptr);
    std::vector<Vector2> ends;
    const engine::Action<engine::PointerEventData&> handler = [&](engine::PointerEventData& e) {
        ends.push_back(e.position);
    };
    listener->AddHandle(handler);
    Tick();
    Tap(At(Vector2(0, 0)));
    EXPECT_TRUE(ends.empty()) << "a tap is no drag";
    Drag(At(Vector2(0, 0)), At(Vector2(0, 200)));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], At(Vector2(0, 200)));
    listener->RemoveHandle(handler);
    Drag(At(Vector2(0, 200)), At(Vector2(0, 0)));
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(WidgetControlsTest, TheToggleDressingShowsTheToggleOrItsOwnersState)
{
    const engine::Color kOn(1, 0.8f, 0, 1), kOff(0.5f, 0.5f, 0.5f, 1), kPlain(1, 1, 1, 1);
    struct Case
    {
        const char* name;
        bool controlled;
        bool toggleOn;
    };
    const Case cases[] = {{"follows the toggle", false, true}, {"controlled by its owner", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* root = Rect(c.name, Vector2(0, 0), Vector2(300, 100));
        GameObject* go = root->GetGameObject();
        go->SetActive(false);
        engine::Image* back = go->AddComponent<engine::Image>();
        GameObject* onMark = Rect("On", Vector2(0, 0), Vector2(10, 10), root)->GetGameObject();
        GameObject* offMark = Rect("Off", Vector2(0, 0), Vector2(10, 10), root)->GetGameObject();
        RectTransform* tab = Rect("Tab", Vector2(0, 0), Vector2(100, 100), root);
        auto* toggle = go->AddComponent<engine::Toggle>();
        toggle->SetIsOnWithoutNotify(c.toggleOn);
        auto* dress = go->AddComponent<ToggleEx>();
        dress->_colorGraphics = {ColorGraphic{back, kOn, kOff}, ColorGraphic{}};
        dress->_goActives = {GoActive{onMark, offMark}, GoActive{nullptr, nullptr}};
        TransformWH size;
        size.rectTransform = tab;
        size.activeWH = Vector2(240, 100);
        size.unactiveWH = Vector2(120, 80);
        dress->_goWHs = {size, TransformWH{}};
        dress->_isControlled = c.controlled;
        go->SetActive(true);
        // Sizes change in real time.
        engine::Time::SetTimeScale(0.0f);
        Tick(12);
        engine::Time::SetTimeScale(1.0f);
        if (c.controlled) {
            // Nothing shown from the toggle at creation.
            EXPECT_EQ(back->GetColor(), kPlain);
            EXPECT_TRUE(onMark->ActiveSelf());
            EXPECT_TRUE(offMark->ActiveSelf());
            EXPECT_EQ(tab->SizeDelta(), Vector2(100, 100));
            dress->OnToggleValueChange(false);
            Tick(12);
            EXPECT_TRUE(toggle->IsOn());
        }
        const bool shown = c.controlled ? false : c.toggleOn;
        EXPECT_EQ(back->GetColor(), shown ? kOn : kOff);
        EXPECT_EQ(onMark->ActiveSelf(), shown);
        EXPECT_EQ(offMark->ActiveSelf(), !shown);
        EXPECT_EQ(tab->SizeDelta(), shown ? Vector2(240, 100) : Vector2(120, 80));

        // A tap flips the toggle; only the free dressing follows.
        Tap(At(Vector2(0, 0)));
        EXPECT_EQ(toggle->IsOn(), !c.toggleOn);
        Tick(12);
        const bool after = c.controlled ? shown : !c.toggleOn;
        EXPECT_EQ(back->GetColor(), after ? kOn : kOff);
        EXPECT_EQ(onMark->ActiveSelf(), after);
        EXPECT_EQ(tab->SizeDelta(), after ? Vector2(240, 100) : Vector2(120, 80));
        engine::Object::Destroy(go);
        Tick();
    }
}

TEST_F(WidgetControlsTest, TheColliderCoversItsRectangleWhateverThePivot)
{
    struct Case
    {
        Vector2 pivot;
        Vector2 offset;        // at 200 x 100
        Vector2 resizedOffset; // at 300 x 60
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {0, 0}},
        {{0.0f, 0.0f}, {100, 50}, {150, 30}},
        {{1.0f, 0.25f}, {-100, 25}, {-150, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        RectTransform* rect = Rect("Target", Vector2(0, 0), Vector2(200, 100));
        rect->SetPivot(c.pivot);
        auto* collider = rect->GetGameObject()->AddComponent<engine::BoxCollider2D>();
        rect->GetGameObject()->AddComponent<Rect2DColliderResizer>();
        Tick();
        EXPECT_EQ(collider->Size(), Vector2(200, 100));
        EXPECT_EQ(collider->Offset(), c.offset);
        rect->SetSizeDelta(Vector2(300, 60));
        EXPECT_EQ(collider->Size(), Vector2(300, 60));
        EXPECT_EQ(collider->Offset(), c.resizedOffset);
        engine::Object::Destroy(rect->GetGameObject());
        Tick();
    }
    // A rectangle stretched over its parent follows the parent's size.
    RectTransform* parent = Rect("Parent", Vector2(0, 0), Vector2(400, 200));
    RectTransform* stretched = Rect("Stretched", Vector2(0, 0), Vector2(0, 0), parent);
    stretched->SetAnchorMin(Vector2(0, 0));
    stretched->SetAnchorMax(Vector2(1, 1));
    stretched->SetPivot(Vector2(0, 1));
    auto* collider = stretched->GetGameObject()->AddComponent<engine::BoxCollider2D>();
    stretched->GetGameObject()->AddComponent<Rect2DColliderResizer>();
    Tick();
    parent->SetSizeDelta(Vector2(600, 100));
    EXPECT_EQ(collider->Size(), Vector2(600, 100));
    EXPECT_EQ(collider->Offset(), Vector2(300, -50));
}

TEST_F(WidgetControlsTest, ALiftedElementTakesTouchesThroughItsOwnHitTester)
{
    // A full-screen guide overlay on the effect layer covers a button on the page.
    MyButton* button = Button("Target", Vector2(0, 0), 1.0f, GameAudio::Button_Click_Big);
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    GameObject* overlay = GameObject::CreateWithRectTransform("Guide", ui_->FxRoot());
    overlay->GetRectTransform()->SetAnchorMin(Vector2(0, 0));
    overlay->GetRectTransform()->SetAnchorMax(Vector2(1, 1));
    overlay->GetRectTransform()->SetSizeDelta(Vector2(0, 0));
    overlay->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.5f));
    overlay->AddComponent<UIDepth>()->SetDepth(UIDepthType::UIFx);
    Tick();
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(clicks, 0) << "the overlay swallows the touch";

    UIDepth* depth = button->GetGameObject()->AddComponent<UIDepth>();
    depth->SetSortingOrder(51);
    depth->SetNeedRaycaster(true);
    depth->SetNeedRaycaster(true);
    EXPECT_EQ(button->GetGameObject()->GetComponents<engine::GraphicRaycaster>().size(), 1u);
    ASSERT_NE(depth->GetRaycaster(), nullptr);
    Tick();
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(clicks, 1) << "lifted above the overlay";

    // Without its hit-tester the lifted element is tested with the page again, under the overlay.
    depth->SetNeedRaycaster(false);
    EXPECT_EQ(depth->GetRaycaster(), nullptr);
    Tick();
    EXPECT_EQ(button->GetGameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(clicks, 1);

    depth->SetNeedRaycaster(true);
    depth->RemoveAll();
    EXPECT_EQ(depth->GetCanvas(), nullptr);
    EXPECT_EQ(depth->GetRaycaster(), nullptr);
    Tick();
    EXPECT_EQ(button->GetGameObject()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(button->GetGameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(clicks, 1);

    // Lifting it again brings its hit-tester back with the canvas.
    depth->SetSortingOrder(51);
    EXPECT_EQ(button->GetGameObject()->GetComponents<engine::GraphicRaycaster>().size(), 1u);
    Tick();
    Tap(At(Vector2(0, 0)));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetControlsTest, TheMessageBoxAnswersTapsOnItsButtonsAndShieldsThePage)
{
    auto* page = ui_->OpenPage<UISamplePage>(std::string_view(UISamplePage::kPath), {});
    ASSERT_NE(page, nullptr);
    // A button of the page above the rising panel: only the dim backdrop lies over it.
    MyButton* pageButton = Button("PageButton", Vector2(0, 600), 1.0f, GameAudio::Button_Click_Big);
    pageButton->GetTransform()->SetParent(page->GetTransform(), false);
    pageButton->GetTransform()->SetSiblingIndex(page->WindowRoot()->GetSiblingIndex());
    int pageClicks = 0;
    pageButton->onClick.Add([&] { ++pageClicks; });
    Tick(15);
    const Vector2 pagePoint = At(Vector2(0, 600));

    struct Case
    {
        const char* name;
        const char* answer;
        RectTransform* (MessageBox::*button)() const;
    };
    const Case cases[] = {
        {"confirm", "confirm", &MessageBox::ConfirmButton},
        {"refuse", "refuse", &MessageBox::RefuseButton},
        {"cancel", "cancel", &MessageBox::CancelButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> answers;
        auto* box = ui_->OpenPopup<MessageBox>(
            std::string_view("Prefabs/UI/MessageBox/MessageBox"), {}, [&] { answers.push_back("confirm"); },
            [&] { answers.push_back("refuse"); }, [&] { answers.push_back("cancel"); });
        ASSERT_NE(box, nullptr);
        // Setting the texts twice still answers a tap once.
        box->SetMessageBox("Leave?", "Yes", "No");
        box->SetMessageBox("Leave now?", "Yes", "No");
        Tick(15);
        for (RectTransform* rect : {box->ConfirmButton(), box->RefuseButton(), box->CancelButton()}) {
            auto* button = rect->GetGameObject()->GetComponent<MyButton>();
            ASSERT_NE(button, nullptr) << rect->GetGameObject()->Name();
            EXPECT_EQ(button->GetButtonInfo()->clipName, GameAudio::Button_Click_Big);
            EXPECT_EQ(button->onClick.Count(), 2u) << "the sound and the answer";
        }
        // The backdrop takes the touch meant for the page behind.
        Tap(pagePoint);
        EXPECT_EQ(pageClicks, 0);
        EXPECT_TRUE(answers.empty());

        Tap(CentreOf((box->*c.button)()));
        Tap(CentreOf((box->*c.button)()));
        Tick(15);
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    }
    // With the box gone the page takes taps again.
    Tap(pagePoint);
    EXPECT_EQ(pageClicks, 1);
}

} // namespace
