#pragma once

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/Selectable.h"

#include <string>

namespace engine {

class Graphic;
class Image;

/// What an input field accepts.
enum class InputContentType
{
    Standard = 0,      // any text
    IntegerNumber = 1, // digits, with one leading minus sign
    DecimalNumber = 2, // digits, one leading minus sign and one decimal point
    Password = 3,      // any text, shown as one '*' per character
};
ENGINE_ENUM_NAMES(InputContentType, Standard, IntegerNumber, DecimalNumber, Password)

/// Whether an input field takes one line or several.
enum class InputLineType
{
    SingleLine = 0,       // Return ends editing
    MultiLineNewline = 1, // Return starts a new line
};
ENGINE_ENUM_NAMES(InputLineType, SingleLine, MultiLineNewline)

/// An editable text. A click focuses it (the caret goes to the clicked character) and starts text entry; typed
/// text (engine::Input::InputString) is inserted at the caret, filtered by the content type and cut at
/// `characterLimit` characters (0: no limit); backspace and Delete remove a character, the arrow keys, Home and
/// End move the caret. `onValueChanged` reports every change of the text; `onEndEdit` reports the text when
/// editing ends (Return on a single line, a click elsewhere, deselection; Escape restores the text the edit began
/// with first). The text shows in `textComponent` (a Text or TmpText), the `placeholder` graphic while it is empty,
/// and a blinking caret while focused.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler, public ISubmitHandler
{
public:
    /// Called with the text after every change.
    Event<const std::string&> onValueChanged;
    /// Called with the text when editing ends.
    Event<const std::string&> onEndEdit;

    /// The text (UTF-8).
    const std::string& GetText() const { return text; }
    /// Sets the text (filtered and cut like typing), raising onValueChanged when it changes.
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    /// Sets the text without raising onValueChanged.
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }
    /// Most characters (code points) the text may hold; 0 for no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    /// What the field accepts.
    InputContentType ContentType() const { return contentType; }
    void SetContentType(InputContentType value);
    /// One line or several.
    InputLineType LineType() const { return lineType; }
    void SetLineType(InputLineType value) { lineType = value; }
    /// Whether the field can be read but not changed.
    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool value) { readOnly = value; }
    /// The graphic that shows the text (a Text or TmpText).
    Graphic* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Graphic* graphic);
    /// The graphic shown while the text is empty.
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* graphic);
    /// The caret's position, in characters from the start.
    int CaretPosition() const { return caretPosition_; }
    void SetCaretPosition(int position);
    /// Caret blinks a second.
    float CaretBlinkRate() const { return caretBlinkRate; }
    void SetCaretBlinkRate(float value) { caretBlinkRate = value; }

    /// Whether the field is being edited.
    bool IsFocused() const { return focused_; }
    /// Starts editing (selecting the field).
    void ActivateInputField();
    /// Ends editing, raising onEndEdit.
    void DeactivateInputField();

    /// Whether a character may be inserted at `position` of `current` for this content type.
    static bool IsValidChar(InputContentType type, const std::string& current, int position, char32_t c);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    ENGINE_FIELDS_DERIVED(InputField, Selectable, textComponent, placeholder, contentType, lineType, characterLimit,
                          readOnly, caretBlinkRate, caretWidth, caretColor, text)

private:
    void SetTextInternal(std::string value, bool sendCallback);
    std::string Filter(const std::string& value) const;
    void Insert(const std::string& utf8);
    void Backspace();
    void ForwardDelete();
    bool ProcessKeys();
    void UpdateLabel();
    void UpdateCaret();
    int CaretFromScreenPoint(const PointerEventData& eventData) const;
    void SendValueChanged();

    Ref<Graphic> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    int characterLimit = 0;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    float caretWidth = 3.0f;
    Color caretColor = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
    std::string text;

    bool focused_ = false;
    bool wasCanceled_ = false;
    std::string originalText_;
    int caretPosition_ = 0;
    float blinkStart_ = 0.0f;
    Ref<Image> caret_;
};

} // namespace engine
