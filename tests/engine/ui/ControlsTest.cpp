// The controls: buttons and their states, toggles and groups, sliders, scrollbars, dropdowns and input fields.

#include "InteractiveTestSupport.h"

#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using ControlsTest = uitest::InteractiveUiTest;

bool SameColor(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

TEST_F(ControlsTest, ButtonsTintTheirStateAndClickOnlyWhileInteractable)
{
    Canvas* canvas = MakeInteractiveCanvas();
    RectTransform* groupRect = MakeRect("Group", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = groupRect->GetGameObject()->AddComponent<CanvasGroup>();
    Image* image = MakeImage("Button", groupRect, {0, 0}, {300, 150});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.fadeDuration = 0.0f;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button->SetColors(colors);
    int clicks = 0;
    const Action<> count = [&] { ++clicks; };
    button->onClick.Add(count);
    Tick();
    EXPECT_EQ(button->TargetGraphic(), image) << "the graphic on the object is the default target";

    Down(540, 960);
    Tick();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_TRUE(SameColor(image->RendererColor(), colors.pressedColor));
    EXPECT_TRUE(SameColor(image->GetColor(), Color::white)) << "the tint leaves the graphic's own colour alone";
    Up(540, 960);
    Tick();
    EXPECT_EQ(clicks, 1);

    // Not interactable, or in a group that is not: no clicks, and the disabled tint.
    button->SetInteractable(false);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SameColor(image->RendererColor(), colors.disabledColor));
    button->SetInteractable(true);
    group->SetInteractable(false);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    EXPECT_NE(button->CurrentSelectionState(), SelectionState::Disabled);

    // Listeners are removed one by one or all at once.
    button->onClick.Remove(count);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    button->onClick.Add(count);
    button->onClick.Add(count);
    button->Press();
    EXPECT_EQ(clicks, 3);
    button->onClick.Clear();
    button->Press();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, TheTintFadesOverTheFadeDurationInRealTime)
{
    Canvas* canvas = MakeInteractiveCanvas();
    Image* image = MakeImage("Button", canvas->GetTransform(), {0, 0}, {300, 150});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    colors.fadeDuration = 0.2f;
    button->SetColors(colors);
    Time::SetTimeScale(0.0f);
    Tick();
    Down(540, 960);
    Tick(3);
    EXPECT_GT(image->RendererColor().r, 0.2f) << "on its way";
    EXPECT_LT(image->RendererColor().r, 0.8f);
    Tick(5);
    EXPECT_TRUE(SameColor(image->RendererColor(), colors.pressedColor));
    Time::SetTimeScale(1.0f);
}

class RecordingControlsTest : public uitest::InteractiveUiTest
{
protected:
    RecordingControlsTest() { recording_ = true; }
};

TEST_F(RecordingControlsTest, TheStateTintMultipliesTheDrawnColourAndAlpha)
{
    Canvas* canvas = MakeInteractiveCanvas();
    Image* image = MakeImage("Button", canvas->GetTransform(), {0, 0}, {300, 150});
    image->SetColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    image->SetRendererColor(Color(0.5f, 1.0f, 1.0f, 0.5f));
    Tick();
    ASSERT_EQ(recorder_->draws.size(), 1u);
    ASSERT_FALSE(recorder_->draws[0].vertices.empty());
    for (const UIVertex& v : recorder_->draws[0].vertices) {
        EXPECT_TRUE(uitest::Near(v.color, Color32(128, 128, 255, 128), 1));
        EXPECT_NEAR(v.color.a, 128, 1);
    }
    // Back to white: the graphic's own colour again.
    image->SetRendererColor(Color::white);
    Tick();
    ASSERT_EQ(recorder_->draws.size(), 1u);
    EXPECT_TRUE(uitest::Near(recorder_->draws[0].vertices[0].color, Color32(255, 128, 255, 255), 1));
    EXPECT_EQ(recorder_->draws[0].vertices[0].color.a, 255);
}

struct ToggleLog
{
    std::vector<std::string> entries;
    void Watch(Toggle* t)
    {
        t->onValueChanged.Add([this, t](bool on) {
            std::string entry = t->Name();
            entry.append(on ? ":on" : ":off");
            entries.push_back(std::move(entry));
        });
    }
};

TEST_F(ControlsTest, AToggleGroupSwitchesTheOldToggleOffBeforeTheNewOneReportsOn)
{
    Canvas* canvas = MakeInteractiveCanvas();
    auto* group = canvas->GetGameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    ToggleLog log;
    for (int i = 0; i < 3; ++i) {
        Image* image = MakeImage(std::string("T").append(std::to_string(i)), canvas->GetTransform(),
                                 {-300.0f + 300.0f * i, 0}, {200, 200});
        auto* t = image->GetGameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        log.Watch(t);
        toggles.push_back(t);
    }
    Tick();
    // The group starts with its first toggle on.
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_THAT(log.entries, ElementsAre("T0:on"));
    log.entries.clear();

    Tap(540, 960); // T1
    EXPECT_THAT(log.entries, ElementsAre("T0:off", "T1:on"));
    log.entries.clear();

    // Setting what is already set reports nothing; without switching off, the last toggle on stays on.
    toggles[1]->SetIsOn(true);
    Tap(540, 960);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(log.entries.empty());

    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(toggles[1]->IsOn()) << "the group's others go off silently too";
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);

    group->SetAllowSwitchOff(true);
    Tap(840, 960); // T2, on: now it may go off
    EXPECT_THAT(log.entries, ElementsAre("T2:off"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, AToggleOutsideAGroupFlipsOnEveryClickAndFadesItsCheckMark)
{
    Canvas* canvas = MakeInteractiveCanvas();
    Image* image = MakeImage("Toggle", canvas->GetTransform(), {0, 0}, {200, 200});
    Image* check = MakeImage("Check", image->GetTransform(), {0, 0}, {100, 100});
    check->SetRaycastTarget(false);
    auto* toggle = image->GetGameObject()->AddComponent<Toggle>();
    toggle->SetCheckGraphic(check);
    toggle->SetToggleTransition(ToggleTransition::None);
    ToggleLog log;
    log.Watch(toggle);
    Tick();
    EXPECT_FLOAT_EQ(check->RendererColor().a, 0.0f);
    Tap(540, 960);
    Tap(540, 960);
    Tap(540, 960);
    EXPECT_THAT(log.entries, ElementsAre("Toggle:on", "Toggle:off", "Toggle:on"));
    EXPECT_FLOAT_EQ(check->RendererColor().a, 1.0f);
}

/// A slider that never goes past a limit below its maximum.
class LimitedSlider : public Slider
{
public:
    float limit = 0.6f;
    std::vector<float> seen;

protected:
    void Set(float input, bool sendCallback) override
    {
        seen.push_back(input);
        Slider::Set(std::min(input, limit), sendCallback);
    }
};

TEST_F(ControlsTest, SlidersSetTheirValueWithOrWithoutTheCallbackAndThroughTheVirtualSet)
{
    Canvas* canvas = MakeInteractiveCanvas();
    // A track 1000 wide at the centre; the fill and the handle live in areas that span it.
    Image* track = MakeImage("Slider", canvas->GetTransform(), {0, 0}, {1000, 40});
    RectTransform* fillArea =
        MakeRect("Fill Area", track->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handleArea =
        MakeRect("Handle Area", track->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0});
    handle->GetGameObject()->AddComponent<Image>();
    auto* slider = track->GetGameObject()->AddComponent<LimitedSlider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(10.0f);
    std::vector<float> reported;
    slider->onValueChanged.Add([&](float v) { reported.push_back(v); });
    slider->limit = 100.0f;

    slider->SetValue(4.0f);
    slider->SetValueWithoutNotify(5.0f);
    slider->SetValue(5.0f); // no change
    slider->SetValue(-3.0f);
    EXPECT_THAT(reported, ElementsAre(4.0f, 0.0f));
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.25f);
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    slider->SetWholeNumbers(false);
    reported.clear();

    // A press on the track jumps there; dragging goes on from there, limited by the subclass.
    slider->limit = 6.0f;
    Tick();
    Down(540 + 300, 960); // 0.8 of the track
    Tick();
    EXPECT_FLOAT_EQ(slider->Value(), 6.0f);
    Move(540 - 300, 960); // 0.2, at once: sliders drag without a threshold
    Tick();
    EXPECT_NEAR(slider->Value(), 2.0f, 1e-4f);
    Up(540 - 300, 960);
    Tick();
    EXPECT_THAT(reported, ElementsAre(6.0f, ::testing::FloatNear(2.0f, 1e-4f)));
    EXPECT_NEAR(slider->seen.back(), 2.0f, 1e-4f);
    EXPECT_NEAR(slider->seen[slider->seen.size() - 2], 8.0f, 1e-4f) << "every change goes through Set";

    // Pressing the handle keeps its offset under the finger.
    reported.clear();
    Down(540 - 300 + 10, 960);
    Tick();
    EXPECT_TRUE(reported.empty());
    Move(540 - 300 + 110, 960);
    Tick();
    Up(540 - 300 + 110, 960);
    Tick();
    EXPECT_NEAR(slider->Value(), 3.0f, 1e-3f);
}

TEST_F(ControlsTest, ScrollbarsPlaceTheirHandleBySizeAndValueAndDragIt)
{
    Canvas* canvas = MakeInteractiveCanvas();
    Image* bar = MakeImage("Scrollbar", canvas->GetTransform(), {0, 0}, {40, 1000});
    RectTransform* area = MakeRect("Sliding Area", bar->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    handle->GetGameObject()->AddComponent<Image>();
    auto* scrollbar = bar->GetGameObject()->AddComponent<Scrollbar>();
    scrollbar->SetDirection(ScrollbarDirection::BottomToTop);
    scrollbar->SetHandleRect(handle);
    scrollbar->SetSize(0.25f);
    scrollbar->SetValue(1.0f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(handle->AnchorMax().y, 1.0f);
    Tick();
    // Grab the handle at its middle (y = 960 + 375) and drag it down 375: the value halves.
    Down(540, 960 + 375);
    Tick();
    Move(540, 960);
    Tick();
    Up(540, 960);
    Tick();
    EXPECT_NEAR(scrollbar->Value(), 0.5f, 1e-3f);
    scrollbar->SetNumberOfSteps(3);
    scrollbar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(scrollbar->Value(), 0.5f);
}

TEST_F(ControlsTest, ADropdownListsItsOptionsAndChoosesOne)
{
    Canvas* canvas = MakeInteractiveCanvas();
    Image* root = MakeImage("Dropdown", canvas->GetTransform(), {0, 400}, {400, 80});
    auto font = LoadFont();
    RectTransform* captionRect = MakeRect("Label", root->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* caption = captionRect->GetGameObject()->AddComponent<Text>();
    caption->SetFont(font);
    // The template: a list below the control with one item.
    RectTransform* tmpl = MakeRect("Template", root->GetTransform(), {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 300});
    tmpl->GetGameObject()->AddComponent<Image>();
    RectTransform* content = MakeRect("Content", tmpl, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
    RectTransform* item = MakeRect("Item", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
    item->GetGameObject()->AddComponent<Image>();
    item->GetGameObject()->AddComponent<Toggle>();
    RectTransform* itemLabel = MakeRect("Item Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* itemText = itemLabel->GetGameObject()->AddComponent<Text>();
    itemText->SetFont(font);
    itemText->SetRaycastTarget(false);
    tmpl->GetGameObject()->SetActive(false);

    auto* dropdown = root->GetGameObject()->AddComponent<Dropdown>();
    dropdown->SetTemplate(tmpl);
    dropdown->SetCaptionText(caption);
    dropdown->SetItemText(itemText);
    dropdown->SetOptions({{"Easy", nullptr}, {"Normal", nullptr}, {"Hard", nullptr}});
    std::vector<int> chosen;
    dropdown->onValueChanged.Add([&](int v) { chosen.push_back(v); });
    Tick();
    EXPECT_EQ(caption->GetText(), "Easy");

    // The control sits at y 1360; a click opens the list below it, one 60-high item per option.
    Tap(540, 1360);
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->List();
    Tick();
    std::vector<std::string> labels;
    for (Text* t : list->GetComponentsInChildren<Text>()) {
        labels.push_back(t->GetText());
    }
    EXPECT_THAT(labels, ElementsAre("Easy", "Normal", "Hard"));
    EXPECT_FLOAT_EQ(list->GetRectTransform()->GetRect().height, 180.0f) << "the list shrinks to its items";
    // The third item's middle: 150 below the list's top edge (the control's bottom, y 1320).
    Tap(540, 1320 - 150);
    EXPECT_THAT(chosen, ElementsAre(2));
    EXPECT_EQ(caption->GetText(), "Hard");
    EXPECT_FALSE(dropdown->IsExpanded());

    // A click beside an open list closes it without a choice.
    Tap(540, 1360);
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap(100, 100);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_THAT(chosen, ElementsAre(2));
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->GetText(), "Easy");
    EXPECT_THAT(chosen, ElementsAre(2));
}

/// An input field with a legacy text label and a placeholder, centred on the screen.
InputField* MakeInputField(Canvas* canvas, std::shared_ptr<Font> font)
{
    RectTransform* boxRect =
        uitest::MakeRect("Field", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    Image* box = boxRect->GetGameObject()->AddComponent<Image>();
    RectTransform* labelRect =
        uitest::MakeRect("Text", box->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    label->SetFont(font);
    label->SetFontSize(40);
    label->SetRaycastTarget(false);
    RectTransform* placeholderRect =
        uitest::MakeRect("Placeholder", box->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    auto* placeholder = placeholderRect->GetGameObject()->AddComponent<Text>();
    placeholder->SetFont(font);
    placeholder->SetText("Enter a name");
    placeholder->SetRaycastTarget(false);
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    return field;
}

TEST_F(ControlsTest, InputFieldsTakeTypedTextWhileFocusedAndReportTheEndOfAnEdit)
{
    Canvas* canvas = MakeInteractiveCanvas();
    InputField* field = MakeInputField(canvas, LoadFont());
    auto* label = dynamic_cast<Text*>(field->TextComponent());
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
    int starts = 0;
    int stops = 0;
    TextInput::SetHandlers([&](const Rect&) { ++starts; }, [&] { ++stops; });
    Tick();
    EXPECT_TRUE(field->Placeholder()->Enabled());

    // Typing before the field has the focus goes nowhere.
    engine::input::FeedText("x");
    Tick();
    EXPECT_EQ(field->GetText(), "");

    Tap(540, 960);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(starts, 1);
    engine::input::FeedText("Héllo");
    Tick();
    EXPECT_EQ(field->GetText(), "Héllo");
    EXPECT_EQ(label->GetText(), "Héllo");
    EXPECT_FALSE(field->Placeholder()->Enabled());
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "Héll");
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    engine::input::FeedText("_");
    Tick();
    EXPECT_EQ(field->GetText(), "Hé_ll");
    EXPECT_EQ(field->CaretPosition(), 3);
    EXPECT_TRUE(ends.empty());
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("Hé_ll"));
    EXPECT_EQ(stops, 1);
    EXPECT_THAT(changes, ElementsAre("Héllo", "Héll", "Hé_ll"));
    TextInput::SetHandlers(nullptr, nullptr);
}

TEST_F(ControlsTest, InputFieldsFilterByContentTypeAndLimitAndEscapeRestoresTheText)
{
    struct Case
    {
        InputContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {InputContentType::Standard, 0, "ab	c", "ab	c"},
        {InputContentType::Standard, 4, "abcdef", "abcd"},
        {InputContentType::Standard, 3, "日本語テキスト", "日本語"},
        {InputContentType::IntegerNumber, 0, "-12a3-4.5", "-12345"},
        {InputContentType::DecimalNumber, 0, "-1.2.3x", "-1.23"},
        {InputContentType::DecimalNumber, 0, "3-", "3"},
        {InputContentType::Password, 6, "pa55 wörd", "pa55 w"},
    };
    Canvas* canvas = MakeInteractiveCanvas();
    InputField* field = MakeInputField(canvas, LoadFont());
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->ActivateInputField();
        engine::input::FeedText(c.typed);
        Tick();
        EXPECT_EQ(field->GetText(), c.expected);
        field->DeactivateInputField();
        // Set from code, the same rules apply.
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.expected);
        // A password shows one mask character per character, never itself.
        const std::string shown = static_cast<Text*>(field->TextComponent())->GetText();
        EXPECT_EQ(shown, c.type == InputContentType::Password ? std::string("******") : c.expected);
    }
    field->SetContentType(InputContentType::Standard);
    field->SetCharacterLimit(0);
    field->SetText("keep");
    std::vector<std::string> ends;
    field->onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
    field->ActivateInputField();
    engine::input::FeedText(" me not");
    Tick();
    EXPECT_EQ(field->GetText(), "keep me not");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->GetText(), "keep");
    EXPECT_THAT(ends, ElementsAre("keep"));
}

} // namespace
