#include "engine/ui/controls/InputField.h"

#include "engine/base/Mathf.h"
#include "engine/base/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/controls/GraphicText.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"

#include <cmath>

namespace engine {

namespace {

// Byte offset of code point `index` (clamped to the end).
size_t ByteOffset(const std::string& text, int index)
{
    size_t pos = 0;
    for (int i = 0; i < index && pos < text.size(); ++i) {
        DecodeUtf8(text, pos);
    }
    return pos;
}

float GraphicFontSize(const Graphic* graphic)
{
    if (auto* t = dynamic_cast<const Text*>(graphic)) {
        return static_cast<float>(t->FontSize());
    }
    if (auto* tmp = dynamic_cast<const TmpText*>(graphic)) {
        return tmp->FontSize();
    }
    return 30.0f;
}

// One laid-out character of the label in its local space, and the code point it starts at.
struct CharBox
{
    int codePoint = 0;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

std::vector<CharBox> CharacterBoxes(Graphic* graphic, const std::string& text)
{
    std::vector<CharBox> boxes;
    if (!graphic) {
        return boxes;
    }
    graphic->UpdateGeometry();
    if (auto* tmp = dynamic_cast<TmpText*>(graphic)) {
        const TmpTextInfo& info = tmp->GetTextInfo();
        for (int i = 0; i < info.characterCount && i < static_cast<int>(info.characterInfo.size()); ++i) {
            const TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
            CharBox b;
            b.codePoint = CodePointCount(std::string_view(text).substr(0, static_cast<size_t>(c.index)));
            b.left = c.bottomLeft.x;
            b.right = c.topRight.x;
            b.bottom = c.bottomLeft.y;
            b.top = c.topRight.y;
            boxes.push_back(b);
        }
    } else if (auto* t = dynamic_cast<Text*>(graphic)) {
        const TextLayout& layout = t->LastLayout();
        const Rect r = t->GetPixelAdjustedRect();
        for (const TextLayout::Char& c : layout.characters) {
            if (c.line < 0 || c.line >= static_cast<int>(layout.lines.size())) {
                continue;
            }
            const TextLineInfo& line = layout.lines[static_cast<size_t>(c.line)];
            CharBox b;
            b.codePoint = CodePointCount(std::string_view(text).substr(0, static_cast<size_t>(c.source)));
            b.left = r.x + c.x;
            b.right = b.left + c.advance;
            b.bottom = r.YMax() + line.baseline + line.descender;
            b.top = r.YMax() + line.baseline + line.ascender;
            boxes.push_back(b);
        }
    }
    return boxes;
}

} // namespace

bool InputField::IsValidChar(InputContentType type, const std::string& current, int position, char32_t c)
{
    if (c == 0x7F || (c < 0x20 && c != '\t' && c != '\n')) {
        return false;
    }
    if (type == InputContentType::Standard || type == InputContentType::Password) {
        return true;
    }
    const bool dashFirst = !current.empty() && current[0] == '-';
    // Nothing goes before a leading minus sign.
    if (position == 0 && dashFirst) {
        return false;
    }
    if (c >= '0' && c <= '9') {
        return true;
    }
    if (c == '-') {
        return position == 0;
    }
    if (type == InputContentType::DecimalNumber && c == '.') {
        return current.find('.') == std::string::npos;
    }
    return false;
}

std::string InputField::Filter(const std::string& value) const
{
    std::string out;
    int count = 0;
    for (char32_t c : CodePoints(value)) {
        if (characterLimit > 0 && count >= characterLimit) {
            break;
        }
        if (c == '\n' && lineType == InputLineType::SingleLine) {
            continue;
        }
        if (!IsValidChar(contentType, out, count, c)) {
            continue;
        }
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

void InputField::SetTextInternal(std::string value, bool sendCallback)
{
    std::string filtered = Filter(SanitizeUtf8(value));
    if (filtered == text) {
        return;
    }
    text = std::move(filtered);
    caretPosition_ = std::min(caretPosition_, CodePointCount(text));
    if (!focused_) {
        caretPosition_ = CodePointCount(text);
    }
    UpdateLabel();
    if (sendCallback) {
        SendValueChanged();
    }
}

void InputField::SendValueChanged()
{
    const std::string copy = text;
    onValueChanged.Invoke(copy);
}

void InputField::SetCharacterLimit(int value)
{
    characterLimit = value < 0 ? 0 : value;
    SetText(text);
}

void InputField::SetContentType(InputContentType value)
{
    contentType = value;
    SetText(text);
    UpdateLabel();
}

void InputField::SetTextComponent(Graphic* graphic)
{
    textComponent = graphic;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic)
{
    placeholder = graphic;
    UpdateLabel();
}

void InputField::SetCaretPosition(int position)
{
    caretPosition_ = std::clamp(position, 0, CodePointCount(text));
    blinkStart_ = Time::UnscaledTime();
    UpdateCaret();
}

void InputField::UpdateLabel()
{
    if (Graphic* label = textComponent.Get()) {
        // A password never shows: one mask character per character keeps the caret's places.
        SetGraphicText(label, contentType == InputContentType::Password
                                  ? std::string(static_cast<size_t>(CodePointCount(text)), '*')
                                  : text);
    }
    if (Graphic* p = placeholder.Get()) {
        p->SetEnabled(text.empty());
    }
}

void InputField::ActivateInputField()
{
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    focused_ = true;
    wasCanceled_ = false;
    originalText_ = text;
    caretPosition_ = CodePointCount(text);
    blinkStart_ = Time::UnscaledTime();
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() != GetGameObject()) {
        if (!es->AlreadySelecting()) {
            es->SetSelectedGameObject(GetGameObject());
        }
    }
    Rect screenRect;
    if (RectTransform* rt = GetGameObject()->GetRectTransform()) {
        const Canvas* canvas = GetComponentInParent<Canvas>();
        screenRect = RectTransformUtility::PixelAdjustRect(rt, canvas ? canvas->EventCamera() : nullptr);
    }
    TextInput::Start(screenRect);
    UpdateCaret();
}

void InputField::DeactivateInputField()
{
    if (!focused_) {
        return;
    }
    focused_ = false;
    if (wasCanceled_ && text != originalText_) {
        text = originalText_;
        caretPosition_ = CodePointCount(text);
        UpdateLabel();
        SendValueChanged();
    }
    wasCanceled_ = false;
    TextInput::Stop();
    UpdateCaret();
    const std::string copy = text;
    onEndEdit.Invoke(copy);
}

void InputField::Insert(const std::string& utf8)
{
    if (readOnly) {
        return;
    }
    bool changed = false;
    for (char32_t c : CodePoints(utf8)) {
        if (c == '\r') {
            continue;
        }
        if (characterLimit > 0 && CodePointCount(text) >= characterLimit) {
            break;
        }
        if (!IsValidChar(contentType, text, caretPosition_, c)) {
            continue;
        }
        text.insert(ByteOffset(text, caretPosition_), EncodeUtf8(c));
        ++caretPosition_;
        changed = true;
    }
    if (changed) {
        blinkStart_ = Time::UnscaledTime();
        UpdateLabel();
        SendValueChanged();
    }
}

void InputField::Backspace()
{
    if (readOnly || caretPosition_ <= 0) {
        return;
    }
    const size_t from = ByteOffset(text, caretPosition_ - 1);
    const size_t to = ByteOffset(text, caretPosition_);
    text.erase(from, to - from);
    --caretPosition_;
    blinkStart_ = Time::UnscaledTime();
    UpdateLabel();
    SendValueChanged();
}

void InputField::ForwardDelete()
{
    if (readOnly || caretPosition_ >= CodePointCount(text)) {
        return;
    }
    const size_t from = ByteOffset(text, caretPosition_);
    const size_t to = ByteOffset(text, caretPosition_ + 1);
    text.erase(from, to - from);
    blinkStart_ = Time::UnscaledTime();
    UpdateLabel();
    SendValueChanged();
}

// Editing keys; false when editing ended.
bool InputField::ProcessKeys()
{
    if (Input::GetKeyDown(KeyCode::Escape)) {
        wasCanceled_ = true;
        DeactivateInputField();
        return false;
    }
    if (Input::GetKeyDown(KeyCode::Delete)) {
        ForwardDelete();
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        SetCaretPosition(caretPosition_ - 1);
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        SetCaretPosition(caretPosition_ + 1);
    }
    if (Input::GetKeyDown(KeyCode::Home)) {
        SetCaretPosition(0);
    }
    if (Input::GetKeyDown(KeyCode::End)) {
        SetCaretPosition(CodePointCount(text));
    }
    return true;
}

void InputField::OnUpdateSelected(BaseEventData& eventData)
{
    if (!focused_) {
        return;
    }
    // While editing, keys belong to the field: no navigation or submit.
    eventData.Use();
    if (!ProcessKeys()) {
        return;
    }
    const std::string& typed = Input::InputString();
    std::string run;
    const auto flush = [&] {
        if (!run.empty()) {
            Insert(run);
            run.clear();
        }
    };
    for (char32_t c : CodePoints(typed)) {
        if (c == '\b') {
            flush();
            Backspace();
        } else if (c == '\n') {
            flush();
            if (lineType == InputLineType::SingleLine) {
                DeactivateInputField();
                return;
            }
            Insert("\n");
        } else {
            AppendUtf8(run, c);
        }
    }
    flush();
}

int InputField::CaretFromScreenPoint(const PointerEventData& eventData) const
{
    Graphic* label = textComponent.Get();
    const int count = CodePointCount(text);
    if (!label || text.empty()) {
        return count;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(label->GetRectTransform(), eventData.position,
                                                                  eventData.PressEventCamera(), local)) {
        return count;
    }
    const std::vector<CharBox> boxes = CharacterBoxes(label, text);
    if (boxes.empty()) {
        return count;
    }
    // The line under the point (the nearest one), then the nearest boundary on it.
    float bestLineDistance = Mathf::Infinity;
    float lineBottom = 0.0f;
    for (const CharBox& b : boxes) {
        const float d = local.y < b.bottom ? b.bottom - local.y : (local.y > b.top ? local.y - b.top : 0.0f);
        if (d < bestLineDistance) {
            bestLineDistance = d;
            lineBottom = b.bottom;
        }
    }
    int result = count;
    bool found = false;
    int lastOnLine = -1;
    for (const CharBox& b : boxes) {
        if (!Mathf::Approximately(b.bottom, lineBottom)) {
            continue;
        }
        lastOnLine = b.codePoint;
        if (local.x < (b.left + b.right) * 0.5f) {
            result = b.codePoint;
            found = true;
            break;
        }
    }
    if (!found && lastOnLine >= 0) {
        result = std::min(count, lastOnLine + 1);
    }
    return result;
}

void InputField::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const bool hadFocus = focused_;
    Selectable::OnPointerDown(eventData);
    if (!focused_) {
        ActivateInputField();
    }
    if (focused_ || hadFocus) {
        SetCaretPosition(CaretFromScreenPoint(eventData));
    }
    eventData.Use();
}

void InputField::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData)
{
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    text = Filter(SanitizeUtf8(text));
    caretPosition_ = CodePointCount(text);
    if (auto* t = dynamic_cast<Text*>(textComponent.Get())) {
        t->SetSupportRichText(false);
    } else if (auto* tmp = dynamic_cast<TmpText*>(textComponent.Get())) {
        tmp->SetRichText(false);
    }
    UpdateLabel();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    if (Image* caret = caret_.Get()) {
        caret->GetGameObject()->SetActive(false);
    }
    Selectable::OnDisable();
}

void InputField::UpdateCaret()
{
    Graphic* label = textComponent.Get();
    if (!label || !label->GetRectTransform()) {
        return;
    }
    Image* caret = caret_.Get();
    if (!focused_) {
        if (caret) {
            caret->GetGameObject()->SetActive(false);
        }
        return;
    }
    if (!caret) {
        GameObject* go = GameObject::CreateWithRectTransform("Caret", label->GetTransform());
        caret = go->AddComponent<Image>();
        caret->SetRaycastTarget(false);
        caret_ = caret;
    }
    caret->SetColor(caretColor);
    const Rect r = label->GetRectTransform()->GetRect();
    const float size = GraphicFontSize(label);
    float x = r.x;
    float bottom = r.Center().y - size * 0.5f;
    float height = size;
    const std::vector<CharBox> boxes = CharacterBoxes(label, text);
    if (!boxes.empty()) {
        const CharBox* at = nullptr;
        const CharBox* before = nullptr;
        for (const CharBox& b : boxes) {
            if (b.codePoint == caretPosition_) {
                at = &b;
                break;
            }
            if (b.codePoint < caretPosition_) {
                before = &b;
            }
        }
        if (at) {
            x = at->left;
            bottom = at->bottom;
            height = at->top - at->bottom;
        } else if (before) {
            x = before->right;
            bottom = before->bottom;
            height = before->top - before->bottom;
        }
    } else if (auto* t = dynamic_cast<Text*>(label)) {
        // An empty label: the caret stands where the first character would.
        const TextAnchor a = t->Alignment();
        const int column = static_cast<int>(a) % 3;
        x = column == 0 ? r.x : (column == 1 ? r.Center().x : r.XMax());
    } else if (auto* tmp = dynamic_cast<TmpText*>(label)) {
        const int column = static_cast<int>(tmp->Alignment()) % 3;
        x = column == 0 ? r.x : (column == 1 ? r.Center().x : r.XMax());
    }
    RectTransform* crt = caret->GetGameObject()->GetRectTransform();
    crt->SetAnchorMin(Vector2(0.5f, 0.5f));
    crt->SetAnchorMax(Vector2(0.5f, 0.5f));
    crt->SetPivot(Vector2(0.0f, 0.0f));
    crt->SetSizeDelta(Vector2(caretWidth, height > 0.0f ? height : size));
    crt->SetAnchoredPosition(Vector2(x, bottom) - r.Center());
    const float elapsed = Time::UnscaledTime() - blinkStart_;
    const bool visible = caretBlinkRate <= 0.0f || std::fmod(elapsed * caretBlinkRate, 1.0f) < 0.5f;
    if (caret->GetGameObject()->ActiveSelf() != visible) {
        caret->GetGameObject()->SetActive(visible);
    }
}

void InputField::LateUpdate()
{
    if (focused_) {
        UpdateCaret();
    }
}

} // namespace engine
