/*
 * Reads and writes a panel's sibling position and local depth straight on its transform, so no
 * copy here can go stale.
 */
#include "ui/mallow/views/SorterTag.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

namespace MallowFramework {

namespace {
const auto kRegistration = engine::RegisterComponent<SorterTag, engine::Behaviour>("MallowFramework.SorterTag");
}

int SorterTag::GetSorter() const
{
    return GetTransform()->GetSiblingIndex();
}

void SorterTag::SetSorter(int index)
{
    // Only -1 is special; other values go to SetSiblingIndex unchecked.
    if (index == -1) {
        GetTransform()->SetAsFirstSibling();
    } else {
        GetTransform()->SetSiblingIndex(index);
    }
}

void SorterTag::SetSpace3D(float z)
{
    engine::Vector3 p = GetTransform()->LocalPosition();
    p.z = z;
    GetTransform()->SetLocalPosition(p);
}

} // namespace MallowFramework
