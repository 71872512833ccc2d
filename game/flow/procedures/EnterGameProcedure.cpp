#include "game/flow/procedures/EnterGameProcedure.h"

#include "engine/base/Log.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/procedures/ProcedureSteps.h"
#include "game/services/LobbyServices.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"

#include <string>

namespace Tarnwood {

namespace {

/// The tip's text while the language table lacks that row.
constexpr const char* kLoadFailedText = "The stage could not be loaded.";

void ShowLoadFailedTip()
{
    std::string text = kLoadFailedText;
    if (LanguageCtrl* language = LanguageCtrl::Instance();
        language != nullptr && language->LanguageDic().count(EnterGameProcedure::kLoadFailedTextId) != 0) {
        text = language->GetLanguageById(EnterGameProcedure::kLoadFailedTextId);
    }
    if (TipsCtrl* tips = TipsCtrl::Instance()) {
        tips->ShowNormalTips(text);
    }
}

} // namespace

void EnterGameProcedure::Enter()
{
    // NextSceneName logs a stage without a row; there is then nothing to load.
    _sceneName = GameCtrl::Instance().NextSceneName();
    if (_sceneName.empty()) {
        GameCtrl::Instance().ChangeProcedure(GameProcedureState::Main);
        return;
    }
    LobbyServices& lobby = LobbyServices::Get();
    lobby.OpenLoadingPage();
    _loadingPage = true;
    lobby.DisposePreview();
}

void EnterGameProcedure::Update()
{
    if (!_loadingPage) {
        return;
    }
    LobbyServices& lobby = LobbyServices::Get();
    lobby.UpdateLoadingPage();
    if (!lobby.IsLoadingComplete()) {
        return;
    }
    lobby.CloseLoadingPage();
    if (!ProcedureSteps::IsSceneActive(_sceneName)) {
        engine::Log::Error("The battle scene '" + _sceneName + "' did not load: back to the lobby.");
        GameCtrl::Instance().ChangeProcedure(GameProcedureState::Main);
        ShowLoadFailedTip();
        return;
    }
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::Game);
}

void EnterGameProcedure::Exit()
{
    _loadingPage = false;
}

} // namespace Tarnwood
