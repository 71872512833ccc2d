#include "core/base/MethodExtension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/demo/UISamplePage.h"
#include "ui/demo/UISampleWindow.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/MyButton.h"

namespace {

const auto kPage = engine::RegisterComponent<UISamplePage, UIPage>("UISamplePage");
const auto kWindow = engine::RegisterComponent<UISampleWindow, UIWindow>("UISampleWindow");

void OnClick(engine::Component* owner, std::string_view path, engine::Action<> action)
{
    if (auto* button = MethodExtension::GetComponentByPath<MyButton>(owner->GetGameObject(), path)) {
        button->onClick.Add(action);
    }
}

} // namespace

void UISamplePage::Awake()
{
    OnClick(this, "SafeArea/BottomBar/PrimaryButton", engine::Action<>(this, &UISamplePage::OpenSampleWindow));
    OnClick(this, "SafeArea/BottomBar/SecondaryButton", engine::Action<>(this, &UISamplePage::ShowSettingsTip));
}

void UISamplePage::OpenSampleWindow()
{
    if (UIController* ui = UIController::Instance()) {
        ui->OpenWindow<UISampleWindow>(std::string_view(UISampleWindow::kPath), std::any());
    }
}

void UISamplePage::ShowSettingsTip()
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    TipsCtrl* tips = TipsCtrl::Instance();
    if (language != nullptr && tips != nullptr) {
        tips->ShowNormalTips(language->GetLanguageById(9012));
    }
}

void UISampleWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(_bg.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint,
                                                                  UIAnimationSpeed::NORMAL));
    OnClick(this, "Bg/TitleBar/Close", engine::Action<>(this, &UISampleWindow::CloseSelf));
    OnClick(this, "Bg/OkButton", engine::Action<>(this, &UISampleWindow::CloseSelf));
}

void UISampleWindow::CloseSelf()
{
    if (UIController* ui = UIController::Instance()) {
        ui->CloseWindowByType<UISampleWindow>();
    }
}
