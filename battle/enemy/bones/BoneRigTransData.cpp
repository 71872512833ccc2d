/*
 * Copies a transform's local position, Euler angles and scale and writes the same three back, so
 * the pose holds relative to the parent.
 */
#include "battle/enemy/bones/BoneRigTransData.h"

#include "engine/scene/Transform.h"

namespace Tarnwood {

BoneRigTransData::BoneRigTransData(const engine::Transform& transform)
    : Position(transform.LocalPosition()), Euler(transform.LocalEulerAngles()), Scale(transform.LocalScale())
{}

void BoneRigTransData::ApplyTo(engine::Transform& transform) const
{
    transform.SetLocalPosition(Position);
    transform.SetLocalEulerAngles(Euler);
    transform.SetLocalScale(Scale);
}

} // namespace Tarnwood
