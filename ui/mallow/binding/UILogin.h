#pragma once

#include "engine/scene/Ref.h"
#include "ui/mallow/binding/AutoInject.h"
#include "ui/mallow/views/UIBase.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace MallowFramework {

/// The sample login view (resource id 100, level 1): its controls are bound by name, the OK button's own click
/// listeners are replaced by one that does nothing, and its hooks log the clicks and the typed user name (never the
/// password).
class UILogin : public UIBase
{
public:
    /// The sample video address of the OK button's log line (an example address, never contacted).
    static constexpr const char* kSampleVideoAddress = "https://media.example.com/samples/login_intro.mp4";

    UILogin();

    engine::Ref<engine::Button> cancelBtn;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Image> logo;
    engine::Ref<engine::Text> userNameText;
    engine::Ref<engine::GameObject> centerObj;

    void Open() override { UIBase::Open(); }
    void Close() override { UIBase::Close(); }
    void Create() override { UIBase::Create(); }
    void Destroy() override { UIBase::Destroy(); }
    void OnShow(bool isShow) override { UIBase::OnShow(isShow); }
    void OnDestroy() override { UIBase::OnDestroy(); }
    void UpdateUI(const EventData* data) override { UIBase::UpdateUI(data); }
    /// Binds the marked fields and quiets the OK button at "bottom/okBtn".
    void OnCreate() override;
    /// "okBtn" and "bg" log a warning each.
    void onClick(const std::string& name) override;
    /// "usernameInput" logs the typed name; nothing typed elsewhere is logged.
    void onEditEnd(const std::string& name, const std::string& text) override;

    AUTO_INJECT((cancelBtn, "cancelBtn"), (okBtn, "okBtn"), (logo, "logo"), (userNameText, "usernameDes"),
                (centerObj, "center"))
};

} // namespace MallowFramework
