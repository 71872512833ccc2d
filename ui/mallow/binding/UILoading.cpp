#include "ui/mallow/binding/UILoading.h"

#include "core/base/MethodExtension.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/mallow/views/UIViewTemplates.h"

namespace MallowFramework {

UILoading::UILoading() : UIBase(UIViewTemplates::Loading, MallowFramework::UILevel::Common, UIDepth::Normal) {}

void UILoading::OnCreate()
{
    UIBase::OnCreate();
    progressText = MethodExtension::GetComponentByPath<engine::Text>(Panel(), "progress_text");
    background = MethodExtension::GetComponentByPath<engine::RawImage>(Panel(), "bg");
}

void UILoading::OnDestroy()
{
    UIBase::OnDestroy();
    progressText = nullptr;
    background = nullptr;
}

} // namespace MallowFramework
