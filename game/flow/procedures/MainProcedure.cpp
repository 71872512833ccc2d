#include "game/flow/procedures/MainProcedure.h"

#include "game/flow/GameCtrl.h"
#include "game/services/LobbyServices.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"

namespace Tarnwood {

void MainProcedure::Enter()
{
    GameCtrl& game = GameCtrl::Instance();
    LobbyServices& lobby = LobbyServices::Get();
    // The mode is still that of the battle just left.
    if (game.GameMode() == GameMode::BountyQuest) {
        game.GameModel().NeedOpenSniper = true;
    }
    lobby.InitPreview();
    lobby.SetStagePreview();
    game.SetCurrentStageTypeAndId(StageType::Normal, -1);
    lobby.OpenMainPage();
    AudioCtrl& audio = AudioCtrl::Instance();
    // The sound sources a battle added for sounds at once go with it once idle: the lobby makes the few it needs.
    audio.ClearIdleMultipleAudioSource();
    audio.ClearIdleSingleAudioSource2D();
    audio.ClearIdleWorldAudioSource();
    audio.StopBackgroundMusic();
    audio.PlayBackgroundMusic(GameAudio::bgm_main, true, 1.0f);
}

void MainProcedure::Exit()
{
    LobbyServices::Get().DisposeStagePreview();
}

} // namespace Tarnwood
