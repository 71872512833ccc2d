// The older framework's UI event listeners: the hidden-event rule, the order of a press's callbacks, drags and
// drops, value changes, single callbacks through the touch helper, and the message hub with table views.

#include "tests/ui/mallow/MallowUiTestSupport.h"

#include "core/util/Utils.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TableView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ui/mallow/listeners/OtherEventListenner.h"
#include "ui/mallow/listeners/TouchHelper.h"
#include "ui/mallow/listeners/UGUIDragEventListenner.h"
#include "ui/mallow/listeners/UGUIMsgHandler.h"

#include <gmock/gmock.h>

using namespace MallowFramework;
using engine::GameObject;
using engine::Vector2;

namespace {

// Adds what touches need to reach a control: an event system with its input module, and a canvas
// with a raycaster. Tests place controls with Control and then either feed touches through Tap and
// Drag, which take the whole path, or invoke a listener's callbacks directly, which skips hit
// testing and the hidden-event rule.
class Listeners : public mallowui::MallowUiTest
{
protected:
    void SetUp() override
    {
        // The base has to come first, because it creates the runtime in which the objects below
        // are made.
        MallowUiTest::SetUp();
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::StandaloneInputModule>();
        canvas_ = GameObject::CreateWithRectTransform("Canvas");
        canvas_->AddComponent<engine::Canvas>();
        canvas_->AddComponent<engine::GraphicRaycaster>();
    }
    /// A 200 x 100 control at a place of the screen (pixels from the bottom left), with an image to hit.
    template <class C> C* Control(const std::string& name, Vector2 at, GameObject* parent = nullptr)
    {
        // Without a parent the control goes straight under the canvas. With one, the position
        // counts from that parent's bottom left corner and no longer from the screen's.
        GameObject* go = GameObject::CreateWithRectTransform(name, (parent ? parent : canvas_)->GetTransform());
        engine::RectTransform* rt = go->GetRectTransform();
        // Both anchors sit in the bottom left corner, so the size delta is the full size and the
        // anchored position uses the same origin as the touches: a control placed at (540, 960) is
        // hit by Tap(540, 960).
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(at);
        go->AddComponent<engine::Image>();
        return go->AddComponent<C>();
    }

    GameObject* canvas_ = nullptr;
};

/// Records every callback as text.
struct Recorder
{
    std::vector<std::string> lines;
    engine::Action<const std::string&> Named(const std::string& what)
    {
        // The callback keeps a pointer to this recorder, so the recorder must stay in place for as
        // long as the callback can be raised. The label is copied, because callers pass a
        // temporary string.
        return [this, what](const std::string& name) { lines.push_back(what + ":" + name); };
    }
    engine::Action<const std::string&, Vector2, Vector2> Detail(const std::string& what)
    {
        // The two vectors are dropped, so that detailed callbacks can be compared in the same list
        // of texts.
        return [this, what](const std::string& name, Vector2, Vector2) { lines.push_back(what + ":" + name); };
    }
};

} // namespace

// Feeds real touches to one button and compares the full sequence of callbacks. The general event
// names of a press, plain and detailed, both come before the first typed callback.
TEST_F(Listeners, APressNamesBothEventsBeforeItsTypedCallbacksAndHiddenControlsRaiseNothing)
{
    auto* button = Control<engine::Button>("okBtn", {540, 960});
    auto* listener = button->GetGameObject()->AddComponent<UGUIEventListener>();
    Recorder r;
    listener->onEvent.Add([&](const std::string& e) { r.lines.push_back("event:" + e); });
    listener->onDown.Add(r.Named("down"));
    listener->onDownDetail.Add(r.Detail("downDetail"));
    listener->onUp.Add(r.Named("up"));
    listener->onClick.Add(r.Named("click"));
    Tick();

    // No current control yet: the check drops everything.
    Tap(540, 960);
    EXPECT_TRUE(r.lines.empty());

    // Tells the listener which control to ask about its state. Until this is set the check has
    // nothing to ask and lets nothing through.
    listener->SetCurSelectable(button);
    Tap(540, 960);
    // A finger enters the control as it presses and leaves as it lifts.
    EXPECT_THAT(r.lines, ::testing::ElementsAre("event:onEnter", "event:onDown", "event:onDownDetail", "down:okBtn",
                                                "downDetail:okBtn", "event:onUp", "event:onUpDetail", "up:okBtn",
                                                "event:onClick", "click:okBtn", "event:onExit"));
    r.lines.clear();
    button->SetInteractable(false);
    Tap(540, 960);
    // Made interactable again before the button is disabled, so the second tap tests the disabled
    // state alone. One check afterwards covers both taps, since neither may leave a line.
    button->SetInteractable(true);
    button->SetEnabled(false);
    Tap(540, 960);
    EXPECT_TRUE(r.lines.empty()) << "non-interactable and disabled controls raise nothing";

    // Without the check everything goes through.
    listener->isNeedCheckHideEvent = false;
    // The button is still disabled at this point, so the click arriving now shows that the check
    // alone held it back before.
    Tap(540, 960);
    EXPECT_THAT(r.lines, ::testing::Contains("click:okBtn"));
}

TEST_F(Listeners, ValueChangesReachTheValueListenerWhateverTheHiddenEventRule)
{
    auto* toggle = Control<engine::Toggle>("sound", {100, 100});
    auto* slider = Control<engine::Slider>("volume", {400, 100});
    // A control in this state raises no press events under the rule, yet the value changes below
    // must still come through.
    toggle->SetInteractable(false);
    auto* listener = toggle->GetGameObject()->AddComponent<UGUIEventListener>();
    listener->SetCurSelectable(toggle);
    auto* values = toggle->GetGameObject()->AddComponent<OtherEventListenner>();
    auto* sliderValues = slider->GetGameObject()->AddComponent<OtherEventListenner>();
    std::vector<std::string> seen;
    values->onEvent.Add([&](const std::string& e) { seen.push_back(e); });
    values->togglevalueChangeAction.Add(
        [&](const std::string& n, bool on) { seen.push_back(n + (on ? "=on" : "=off")); });
    // The value is scaled and cut to an integer to get a stable text: 0.5 becomes "volume=5".
    sliderValues->slidervalueChangeAction.Add(
        [&](const std::string& n, float v) { seen.push_back(n + "=" + std::to_string(static_cast<int>(v * 10))); });
    Tick();
    // Flips whatever the toggle starts with, so a change is certain. The direction is not known
    // here, which is why the second entry goes unchecked.
    toggle->SetIsOn(!toggle->IsOn());
    slider->SetValue(0.5f);
    // The toggle gives two entries, the event name and its typed callback. The slider gives one,
    // because nothing was added to its onEvent.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "onBoolValueChange");
    EXPECT_EQ(seen[2], "volume=5");

    // Quitting drops every callback.
    runtime_->Quit();
    EXPECT_EQ(values->togglevalueChangeAction.Count(), 0u);
    EXPECT_EQ(listener->onEvent.Count(), 0u);
}

TEST_F(Listeners, TheDragListenerHearsPotentialDragsDragsAndDrops)
{
    auto* button = Control<engine::Button>("handle", {100, 600});
    auto* drag = button->GetGameObject()->AddComponent<UGUIDragEventListenner>();
    drag->SetCurSelectable(button);
    std::vector<std::string> names;
    drag->onEvent.Add([&](const std::string& e) { names.push_back(e); });
    Tick();
    // Six moves over 300 pixels are 50 pixels a frame. The number of onDrag events is left open,
    // so the check asks only that each name occurs, not how often or in what order.
    Drag(100, 600, 400, 600, 6);
    EXPECT_THAT(names, ::testing::IsSupersetOf({"onInitializePotentialDrag", "onBeginDrag", "onDrag", "onEndDrag"}));
    engine::PointerEventData data(engine::EventSystem::Current());
    // The drop is handed to the listener directly with event data made here, so no second control
    // has to lie under the finger.
    drag->OnDrop(data);
    EXPECT_EQ(names.back(), "OnDrop") << "a drop is named with a capital O";
}

TEST_F(Listeners, TheTouchHelperKeepsExactlyTheLastCallback)
{
    GameObject* go = GameObject::CreateWithRectTransform("fullMask", canvas_->GetTransform());
    std::vector<std::string> calls;
    TouchHelper::AddClickListener(go, [&](const std::string&) { calls.push_back("first"); });
    // Replaces the first callback instead of joining it, unlike Add on the callback field itself.
    TouchHelper::AddClickListener(go, [&](const std::string&) { calls.push_back("second"); });
    auto* listener = go->GetComponent<UGUIEventListener>();
    // This object has no control that the check could ask, so with the rule switched on a touch
    // would never get through.
    EXPECT_FALSE(listener->isNeedCheckHideEvent);
    listener->onClick.Invoke(go->Name());
    EXPECT_THAT(calls, ::testing::ElementsAre("second"));
    TouchHelper::AddDragListener(go, [&](const std::string&, Vector2, Vector2) { calls.push_back("drag"); });
    TouchHelper::AddEndDragListener(go, [&](const std::string&, Vector2, Vector2) { calls.push_back("end"); });
    auto* drag = go->GetComponent<UGUIDragEventListenner>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->onDrag.Count(), 1u);
    TouchHelper::RemoveDragListener(go);
    TouchHelper::RemoveEndDragListener(go);
    TouchHelper::RemoveClickListener(go);
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(drag->onDrag.Count() + drag->onEndDrag.Count() + listener->onClick.Count(), 0u);
    TouchHelper::AddClickListener(nullptr, nullptr); // nothing for a missing object
    // The listeners' callback fields are reached by name.
    EXPECT_EQ(Utils::GetObjectEventList(listener, "onClick").size(), 0u);
    listener->onClick.Add([](const std::string&) {});
    EXPECT_EQ(Utils::GetObjectEventList(listener, "onClick").size(), 1u);
    Utils::RemoveEvent(listener, "onClick");
    EXPECT_EQ(listener->onClick.Count(), 0u);
}

TEST_F(Listeners, TheHubAttachesItsCallbacksToControlsAndTablesButNotInsideTableCells)
{
    GameObject* panel = GameObject::CreateWithRectTransform("Panel", canvas_->GetTransform());
    auto* ok = Control<engine::Button>("okBtn", {100, 100}, panel);
    auto* list = Control<engine::ScrollRect>("list", {400, 400}, panel);
    auto* table = list->GetGameObject()->AddComponent<engine::TableView>();
    // The cell component marks the border: attaching walks down from the panel but leaves what
    // lies below a cell to the table.
    GameObject* cell = GameObject::CreateWithRectTransform("Cell", list->GetTransform());
    cell->AddComponent<engine::TableViewCell>();
    auto* inCell = Control<engine::Button>("cellBtn", {0, 0}, cell);
    auto* hub = panel->AddComponent<UGUIMsgHandler>();
    std::vector<std::string> clicks;
    hub->onClick.Add([&](const std::string& n) { clicks.push_back(n); });
    // Set before attaching, because attaching hands the table what the hub holds at that moment;
    // OnCellInit is expected to be filled afterwards.
    hub->onTableviewCellInit = [](engine::TableViewCell*, int) {};
    hub->AttachListener(panel);
    // Added after attaching, so it exists on the hub but not on the button. A click through the
    // listener therefore leaves no "late:" line.
    hub->onClick.Add([&](const std::string& n) { clicks.push_back("late:" + n); });

    auto* listener = ok->GetGameObject()->GetComponent<UGUIEventListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(dynamic_cast<UGUIDragEventListenner*>(listener), nullptr) << "a button outside scroll views drags";
    EXPECT_EQ(listener->uiHandler(), hub);
    EXPECT_EQ(inCell->GetGameObject()->GetComponent<UGUIEventListener>(), nullptr) << "cells are the table's";
    EXPECT_TRUE(table->OnCellInit());
    listener->onClick.Invoke("okBtn");
    EXPECT_THAT(clicks, ::testing::ElementsAre("okBtn")) << "callbacks set later do not reach it";

    // Attaching again adds nothing twice; unattaching takes exactly what was added.
    hub->AttachListener(panel);
    EXPECT_EQ(listener->onClick.Count(), 1u);
    // The button now holds two callbacks, the hub's and this one. Unattaching must bring the count
    // to one, not zero.
    listener->onClick.Add([](const std::string&) {});
    hub->UnAttachListener(panel);
    EXPECT_EQ(listener->onClick.Count(), 1u) << "a callback of someone else stays";
    EXPECT_FALSE(table->OnCellInit());
    EXPECT_EQ(ok->GetGameObject()->GetComponent<OtherEventListenner>()->onEvent.Count(), 0u);
}

TEST_F(Listeners, AControlTakenOverByAnotherOwnerKeepsNoneOfTheFirstOwnersCallbacks)
{
    GameObject* panel = GameObject::CreateWithRectTransform("Panel", canvas_->GetTransform());
    auto* ok = Control<engine::Button>("okBtn", {100, 100}, panel);
    auto* first = panel->AddComponent<UGUIMsgHandler>();
    GameObject* other = GameObject::CreateWithRectTransform("Other", canvas_->GetTransform());
    auto* second = other->AddComponent<UGUIMsgHandler>();
    std::vector<std::string> clicks;
    first->onClick.Add([&](const std::string&) { clicks.push_back("first"); });
    second->onClick.Add([&](const std::string&) { clicks.push_back("second"); });
    first->AttachListener(panel);
    // Takes over a single control instead of a whole panel. The hooks that the first hub attached
    // must go in the same call, or the click would be recorded twice.
    second->AddEventaHandler(ok);
    auto* listener = ok->GetGameObject()->GetComponent<UGUIEventListener>();
    EXPECT_EQ(listener->uiHandler(), second);
    listener->onClick.Invoke("okBtn");
    EXPECT_THAT(clicks, ::testing::ElementsAre("second"));

    // An owner that goes away takes its callbacks with it and is no longer asked.
    engine::Object::DestroyImmediate(other);
    // The button hangs under the first panel, so it outlives the destroyed owner and its listener
    // can still be read. A pointer left behind here would lead to a destroyed hub.
    EXPECT_EQ(listener->uiHandler(), nullptr);
    EXPECT_EQ(listener->onClick.Count(), 0u);
}
