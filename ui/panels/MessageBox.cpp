#include "ui/panels/MessageBox.h"

#include "core/base/MethodExtension.h"
#include "engine/base/Utf8.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/animations/MoveAnimations.h"

namespace {

const auto kRegistration = engine::RegisterComponent<MessageBox, UIPopup>("MessageBox");

engine::RectTransform* RectAt(engine::Transform* from, std::string_view path)
{
    engine::Transform* child = from != nullptr ? from->Find(path) : nullptr;
    return child != nullptr ? child->GetGameObject()->GetRectTransform() : nullptr;
}

/// Makes `answer` a click listener of the button on `rect`, once however often it is asked.
void ListenOnce(engine::RectTransform* rect, const engine::Action<>& answer)
{
    engine::Button* button = rect != nullptr ? rect->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr && !button->onClick.Contains(answer)) {
        button->onClick.Add(answer);
    }
}

} // namespace

void MessageBox::InitPopup()
{
    _panel = MethodExtension::GetComponentByPath<engine::RectTransform>(this, "Panel");
    engine::RectTransform* panel = _panel.Get();
    _MsgText = MethodExtension::GetComponentByPath<engine::Text>(this, "Panel/Message");
    _ConfirmButton = RectAt(panel, "ButtonPanel/ConfirmButton");
    _RefuseButton = RectAt(panel, "ButtonPanel/RefuseButton");
    _CancelButton = RectAt(panel, "CancelButton");
    OpenAnimation.push_back(
        std::make_shared<MoveUpFromDownAnimation>(panel, engine::tween::Ease::OutCubic, UIAnimationSpeed::NORMAL));
    CloseAnimation.push_back(
        std::make_shared<MoveDownAnimaiton>(panel, 1.0f, engine::tween::Ease::InCubic, UIAnimationSpeed::NORMAL));
    ListenOnce(_CancelButton.Get(), engine::Action<>(this, &MessageBox::ClickCancelBtn));
    if (panel != nullptr) {
        panel->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, kPanelHeight);
    }
}

void MessageBox::SetMessageBox(const std::string& msg, const std::string& confirmBtnText,
                               const std::string& refuseBtnText)
{
    SetMessage(msg);
    SetConfirmButton(confirmBtnText);
    SetRefuseButton(refuseBtnText);
}

void MessageBox::SetMessage(const std::string& msg)
{
    if (engine::Text* text = _MsgText.Get()) {
        text->SetText(msg);
    }
}

void MessageBox::SetConfirmButton(const std::string& text)
{
    SetButton(_ConfirmButton.Get(), text, engine::Action<>(this, &MessageBox::ClickConfirmBtn));
}

void MessageBox::SetRefuseButton(const std::string& text)
{
    SetButton(_RefuseButton.Get(), text, engine::Action<>(this, &MessageBox::ClickRefuseBtn));
}

void MessageBox::SetButton(engine::RectTransform* button, const std::string& text, const engine::Action<>& answer)
{
    if (button == nullptr) {
        return;
    }
    if (text.empty()) {
        button->GetGameObject()->SetActive(false);
        return;
    }
    engine::Text* label = MethodExtension::GetComponentByPath<engine::Text>(button, "Text");
    if (label == nullptr) {
        return;
    }
    label->SetText(text);
    const float width =
        static_cast<float>(engine::Utf16Length(text)) * static_cast<float>(label->FontSize()) + kButtonPadding;
    button->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    ListenOnce(button, answer);
}
