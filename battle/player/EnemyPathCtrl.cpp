/*
 * Fills the node list from the direct children of one named scene object; without that object the
 * list stays as it was.
 */
#include "battle/player/EnemyPathCtrl.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

void EnemyPathCtrl::Init()
{
    engine::GameObject* root = engine::GameObject::Find("EnemyPathNode");
    if (root == nullptr) {
        return;
    }
    engine::Transform* t = root->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        _allNodeList.push_back(t->GetChild(i)->Position());
    }
}

} // namespace Tarnwood
