#pragma once

#include "engine/scene/Ref.h"
#include "ui/panels/UIPopup.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

/// The framework's message popup: a panel rising from below with a message, a confirm and a refuse button and a
/// cancel button. A button whose text is empty is hidden; the others grow with their text and answer a click
/// (the cancel button from the start), each button once however often its text is set.
///
/// Template layout: "Panel" (the rising rectangle) holding "Message" (a legacy text), "ButtonPanel/ConfirmButton"
/// and "ButtonPanel/RefuseButton" (each a button with a child "Text") and "CancelButton" (a button).
class MessageBox : public UIPopup
{
public:
    /// Height the panel takes when the popup is set up.
    static constexpr float kPanelHeight = 792.0f;
    /// Width a button has beyond its text.
    static constexpr float kButtonPadding = 260.0f;

    /// Finds its parts, adds the rise and the fall of the panel to its animations and sets the panel's height.
    void InitPopup() override;
    /// Sets the message and both buttons.
    void SetMessageBox(const std::string& msg, const std::string& confirmBtnText, const std::string& refuseBtnText);
    /// Sets the message only.
    void SetMessage(const std::string& msg);
    /// Hides the confirm button for an empty text, else shows the text on it and widens it to fit.
    void SetConfirmButton(const std::string& text);
    /// The same for the refuse button.
    void SetRefuseButton(const std::string& text);
    /// What a press of the confirm button does.
    void ClickConfirmBtn() { OnConfirm(); }
    /// What a press of the refuse button does.
    void ClickRefuseBtn() { OnRefuse(); }
    /// What a press of the cancel button does.
    void ClickCancelBtn() { OnCancel(); }

    /// The rising panel.
    engine::RectTransform* PanelRect() const { return _panel.Get(); }
    /// The message label.
    engine::Text* MsgText() const { return _MsgText.Get(); }
    /// The confirm button's rectangle.
    engine::RectTransform* ConfirmButton() const { return _ConfirmButton.Get(); }
    /// The refuse button's rectangle.
    engine::RectTransform* RefuseButton() const { return _RefuseButton.Get(); }
    /// The cancel button's rectangle.
    engine::RectTransform* CancelButton() const { return _CancelButton.Get(); }

    ENGINE_FIELDS_INHERIT(MessageBox, UIPopup)

private:
    static void SetButton(engine::RectTransform* button, const std::string& text, const engine::Action<>& answer);

    engine::Ref<engine::RectTransform> _panel;
    engine::Ref<engine::Text> _MsgText;
    engine::Ref<engine::RectTransform> _ConfirmButton;
    engine::Ref<engine::RectTransform> _RefuseButton;
    engine::Ref<engine::RectTransform> _CancelButton;
};
