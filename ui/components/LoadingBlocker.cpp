#include "ui/components/LoadingBlocker.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <string>

namespace Oru {

namespace {

const auto kRegistration = engine::RegisterComponent<LoadingBlocker, engine::Behaviour>("Oru.LoadingBlocker");

} // namespace

void LoadingBlocker::Awake()
{
    _instance = this;
    if (engine::GameObject* blocker = _blocker.Get()) {
        blocker->SetActive(false);
    }
}

engine::GameObject* LoadingBlocker::BlockerObject()
{
    LoadingBlocker* instance = _instance.Get();
    return instance != nullptr ? instance->_blocker.Get() : nullptr;
}

void LoadingBlocker::Show()
{
    engine::GameObject* blocker = BlockerObject();
    if (blocker == nullptr) {
        return;
    }
    ++_flag;
    blocker->SetActive(_flag > 0);
    engine::Log::Info("ShowBlocker:" + std::to_string(_flag));
}

void LoadingBlocker::Hide(bool force)
{
    engine::GameObject* blocker = BlockerObject();
    if (blocker == nullptr) {
        return;
    }
    _flag = force ? 0 : std::max(0, _flag - 1);
    blocker->SetActive(_flag > 0);
    engine::Log::Info("HideBlocker:" + std::to_string(_flag));
}

} // namespace Oru
