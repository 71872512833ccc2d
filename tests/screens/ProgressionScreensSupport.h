#pragma once

// What the Special Ops, wheel and sign-in tests share: the tips on screen, the game flow brought to the lobby (so
// that a started stage shows its procedure change), and a look at a template's window in pixels.

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/ChapterConfig.h"
#include "game/flow/GameCtrl.h"
#include "tests/screens/ScreenTestSupport.h"
#include "ui/controller/UIController.h"
#include "ui/tips/UINormalTips.h"
#include "ui/widgets/MyTMP.h"

#include <string>
#include <vector>

namespace screentest {

/// Whether a component's object shows.
inline bool Shown(const engine::Component* c)
{
    return c != nullptr && c->GetGameObject()->ActiveInHierarchy();
}

/// Whether an object shows.
inline bool Shown(const engine::GameObject* go)
{
    return go != nullptr && go->ActiveInHierarchy();
}

/// The texts of the tips shown so far.
inline std::vector<std::string> ShownTips()
{
    std::vector<std::string> texts;
    for (UINormalTips* tip :
         UIController::Instance()->FxRoot()->GetGameObject()->GetComponentsInChildren<UINormalTips>(true)) {
        if (MyTMP* label = tip->_tipsText.Get()) {
            texts.push_back(label->GetText());
        }
    }
    return texts;
}

/// Starts the game controller as the launcher does (every table and the player record are read again), with an empty
/// scene standing in for the lobby's backdrop, and steps until the lobby (Main) is reached. Change the record after.
template <class Step> bool EnterLobby(Step step)
{
    auto chapter = Tarnwood::GameCtrl::LobbyChapterConfig();
    if (chapter == nullptr) {
        return false;
    }
    engine::SceneManager& scenes = engine::Runtime::Current().Scenes();
    scenes.SetActiveScene(scenes.CreateScene(chapter->sceneName));
    ReleaseSingletons();
    Tarnwood::GameCtrl::Instance().Init();
    for (int i = 0; i < 10 && Tarnwood::GameCtrl::Instance().CurrentProcedure() != Tarnwood::GameProcedureState::Main;
         ++i) {
        // The launcher drives the procedures once a frame; there is none here.
        Tarnwood::GameCtrl::Instance().UpdateProcedure();
        step();
    }
    return Tarnwood::GameCtrl::Instance().CurrentProcedure() == Tarnwood::GameProcedureState::Main;
}

} // namespace screentest
