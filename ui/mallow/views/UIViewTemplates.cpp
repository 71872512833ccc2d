#include "ui/mallow/views/UIViewTemplates.h"

namespace MallowFramework {

std::string UIViewTemplates::PathOf(int resId)
{
    switch (resId) {
    case Login:
        return "Prefabs/UI/Mallow/UILogin";
    case Loading:
        return "Prefabs/UI/Mallow/UILoading";
    default:
        return {};
    }
}

} // namespace MallowFramework
