/*
 * Keeps the edge arrows of the running wave and drives them in one per-frame pass. Init and
 * CreateAIDirection fill the list; UpdatePass refreshes the arrows, drops finished ones, collects
 * the visible ones, sorts them and pushes neighbours apart. The order of these steps matters: the
 * refresh sets the edge and position that the sort reads, and the pushing compares each arrow with
 * the one sorted before it.
 */
#include "battle/enemy/AIDirectionCtrl.h"

#include "battle/enemy/AIDirectionModel.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCtrl.h"
#include "core/update/Extension.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "platform/assets/PrefabName.h"

#include <algorithm>

namespace Tarnwood {

void AIDirectionCtrl::Init()
{
    // A second Init without Dispose would otherwise leave two passes running per frame.
    _updater.Destroy();
    for (EnemyBase* enemy : EnemyCtrl::Instance().CurrentWaveAliveEnemyList()) {
        CreateAIDirection(enemy);
    }
    _updater = ArcadeFramework::Extension::AddUpdateListener(
        this, ArcadeFramework::UpdaterType::AfterCamera, engine::Func<bool>([] { return false; }),
        engine::Action<>([this] { UpdatePass(); }), engine::Action<>([this] { _updater = {}; }));
}

AIDirectionModel* AIDirectionCtrl::CreateAIDirection(EnemyBase* enemy)
{
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::uiAIAnchor);
    if (go == nullptr) {
        return nullptr;
    }
    AIDirectionModel* model = go->GetOrAddComponent<AIDirectionModel>();
    // A pooled arrow given back earlier in this wave may come back while the list still holds it.
    const bool listed = std::any_of(_modelList.begin(), _modelList.end(),
                                    [model](const engine::Ref<AIDirectionModel>& ref) { return ref.Get() == model; });
    if (!listed) {
        _modelList.emplace_back(model);
    }
    // Runs for an arrow already in the list too, since that is what gives it the new enemy.
    model->Init(enemy);
    return model;
}

void AIDirectionCtrl::Dispose()
{
    _updater.Destroy();
    _updater = {};
    for (const engine::Ref<AIDirectionModel>& ref : _modelList) {
        if (AIDirectionModel* model = ref.Get()) {
            // Does nothing for an arrow that already gave itself back but has not left the list
            // yet.
            model->DestroyModel();
        }
    }
    _modelList.clear();
    _shown.clear();
}

void AIDirectionCtrl::UpdatePass()
{
    // Runs from the end so that erasing entry i does not shift the entries still to be visited.
    for (size_t i = _modelList.size(); i-- > 0;) {
        AIDirectionModel* model = _modelList[i].Get();
        if (model != nullptr && model->Enable()) {
            // An arrow whose enemy died gives itself back in this call and leaves the list in the
            // next pass, which is why the loop below tests Enable again.
            model->UpdatePos();
        } else {
            _modelList.erase(_modelList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    _shown.clear();
    for (const engine::Ref<AIDirectionModel>& ref : _modelList) {
        AIDirectionModel* model = ref.Get();
        if (model != nullptr && model->Enable() && model->isShow()) {
            _shown.push_back(model);
        }
    }
    // Stable, so arrows that compare equal keep their list order and do not swap places from frame
    // to frame.
    std::stable_sort(_shown.begin(), _shown.end(),
                     [](const AIDirectionModel* a, const AIDirectionModel* b) { return a->CompareTo(*b) < 0; });
    if (_shown.size() < 2) {
        return;
    }
    AIDirectionModel* first = _shown.front();
    AIDirectionModel* last = _shown.back();
    // The sorted arrows form a ring: the end of the left edge meets the start of the top edge. The
    // first arrow is moved off the last before the loop, so the loop carries that push onward.
    if (first->orientation == AIDirectionModel::DirectionModelOrientation::Up &&
        last->orientation != AIDirectionModel::DirectionModelOrientation::Up) {
        first->AdjustPostion(last);
    }
    for (size_t i = 1; i < _shown.size(); ++i) {
        // The previous arrow is already in its final place, so pushes add up: three near the
        // middle of the top edge at x 0, 30 and 60 end at 0, 70 and 140.
        _shown[i]->AdjustPostion(_shown[i - 1]);
    }
}

std::vector<AIDirectionModel*> AIDirectionCtrl::Models() const
{
    std::vector<AIDirectionModel*> out;
    for (const engine::Ref<AIDirectionModel>& ref : _modelList) {
        if (AIDirectionModel* model = ref.Get()) {
            out.push_back(model);
        }
    }
    return out;
}

} // namespace Tarnwood
