#pragma once

#include "engine/scene/Ref.h"
#include "ui/mallow/views/UIBase.h"

namespace engine {
class RawImage;
class Text;
} // namespace engine

namespace MallowFramework {

/// The sample loading view (resource id 101, level Common): its progress label and background picture.
class UILoading : public UIBase
{
public:
    UILoading();

    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::RawImage> background;

    /// Finds the label at "progress_text" and the picture at "bg".
    void OnCreate() override;
    /// Drops both.
    void OnDestroy() override;
};

} // namespace MallowFramework
