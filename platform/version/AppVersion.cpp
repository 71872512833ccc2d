#include "platform/version/AppVersion.h"

#include "engine/base/Format.h"

namespace MallowFramework::Foundation {

void AppVersion::OnValueChanged()
{
    Version = engine::Format("{0}.{1}.{2}.{3}", MainVersion, StoreVersion, HotUpdateVersion, BuildVersion);
}

} // namespace MallowFramework::Foundation
