#include "ui/mallow/binding/UILogin.h"

#include "core/mallow/utils/CommonHelper.h"
#include "core/mallow/utils/CommonUtil.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/mallow/views/UIViewTemplates.h"

namespace MallowFramework {

UILogin::UILogin() : UIBase(UIViewTemplates::Login, MallowFramework::UILevel::Level1, UIDepth::Normal) {}

void UILogin::OnCreate()
{
    UIBase::OnCreate();
    AutoInject::Inject(Panel(), this);
    CommonHelper::AddBtnMsg(CommonUtil::FindChildByPath(Panel(), "bottom/okBtn"), [](engine::GameObject*) {});
}

void UILogin::onClick(const std::string& name)
{
    if (name == "okBtn") {
        engine::Log::Warning("点击了OK按钮！");
        engine::Log::Warning("-------------->视频网络资源地址" + std::string(kSampleVideoAddress) + "?" +
                             engine::DateTime::Now().ToString());
    } else if (name == "bg") {
        engine::Log::Warning("点击了bg按钮");
    }
}

void UILogin::onEditEnd(const std::string& name, const std::string& text)
{
    if (name == "usernameInput") {
        engine::Log::Warning("输入用户名：" + text);
    }
}

} // namespace MallowFramework
