/*
 * Moves the player record on, opens the weapon screens and reads back what they showed, for the
 * fixtures built on WeaponScreenTest. SetUp first puts a silent audio system in place; the helpers
 * then work on the game's singletons, which the screens read too, so nothing has to be handed from
 * one to the other. The ASSERT checks inside the helpers end only the helper: the calling test is
 * marked as failed but goes on.
 */
#include "tests/screens/WeaponScreensTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/StageMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/audio/AudioCtrl.h"
#include "platform/audio/AudioSourcePlayer.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/tips/UINormalTips.h"
#include "ui/widgets/MyTMP.h"

#include <typeindex>

namespace screentest {

using namespace Tarnwood;

void WeaponScreenTest::SetUp()
{
    ScreenTest::SetUp();
    // Has to hold before the service is added: an audio system made earlier could have taken
    // sounds that the tests then fail to count.
    ASSERT_EQ(engine::AudioSystem::Find(), nullptr) << "no sound was made before the tests' own output";
    runtime_->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
}

void WeaponScreenTest::ReachStage(int num)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Each pass wins the furthest stage, which moves the number on; going from stage 1 to 14 takes
    // 13 wins. A stage already reached leaves the record alone.
    while (player.CurrentStageNum() < num) {
        const auto stage = StageMgr::Instance().GetStageConfigByNum(player.CurrentStageNum());
        ASSERT_NE(stage, nullptr);
        // OnPassStage takes no stage, so the one to win is made the current one first.
        player.SetCurrentStageId(stage->id);
        player.OnPassStage();
    }
}

std::shared_ptr<WeaponData> WeaponScreenTest::Weapon(int id)
{
    return WeaponCtrl::Instance().GetWeaponData(id);
}

void WeaponScreenTest::GivePieces(int id, int count)
{
    WeaponCtrl::Instance().AddWeaponPiece(id, count);
}

void WeaponScreenTest::SetBalance(int coinType, int amount)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const auto type = static_cast<CoinType>(coinType);
    // Takes away all that is held before adding, so the result does not depend on the old balance:
    // 500 held and 200 asked for goes 500, 0, 200.
    player.CutCoin(type, player.GetCoinCount(coinType));
    player.AddCoin(type, Foundation::Long2(amount));
}

void WeaponScreenTest::SetLevel(int id, int lv)
{
    const std::shared_ptr<WeaponData> view = Weapon(id);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsUnlocked);
    // Only ever raises: a level at or below the present one changes nothing.
    while (view->Lv < lv) {
        view->Upgrade();
    }
}

UIWeaponWindow_New* WeaponScreenTest::OpenWeaponWindow()
{
    return UIController::Instance()->OpenWindow<UIWeaponWindow_New>(UIPrefabPath::UI_WeaponWindow.str(), std::any(),
                                                                    false, false, false);
}

UIWeaponDetailWindow* WeaponScreenTest::OpenDetail(int id)
{
    return UIWeaponDetailWindow::OpenFor(Weapon(id));
}

UIWeaponDetailWindow* WeaponScreenTest::OpenDetailWindow() const
{
    auto* window =
        dynamic_cast<UIWeaponDetailWindow*>(page_->GetWindowByType(std::type_index(typeid(UIWeaponDetailWindow))));
    // A closing window can still be active, so both are checked; null stands for no window as well
    // as for one on its way out.
    return window != nullptr && window->IsActive() && !window->IsCloseWin() ? window : nullptr;
}

std::string WeaponScreenTest::LastTip()
{
    std::string text;
    for (UINormalTips* tip :
         UIController::Instance()->FxRoot()->GetGameObject()->GetComponentsInChildren<UINormalTips>()) {
        if (tip->_tipsText.Get() != nullptr) {
            // Each tip overwrites the text of the one before, so the last in child order is
            // returned.
            text = std::string(tip->_tipsText->GetText());
        }
    }
    return text;
}

int WeaponScreenTest::Playing(const std::string& clip)
{
    int count = 0;
    for (const auto& player : AudioCtrl::Instance().MultiplePlayers()) {
        // Counts players and not clips, so the same sound started twice gives 2. Tests compare the
        // count before and after a step.
        if (player->isPlaying() && player->isSameClip(clip)) {
            ++count;
        }
    }
    return count;
}

bool WeaponScreenTest::GuideShowing()
{
    GuideCtrl* guide = GuideCtrl::Instance();
    return guide != nullptr && guide->GuideWindow() != nullptr && guide->GuideWindow()->GetGameObject()->ActiveSelf();
}

} // namespace screentest
