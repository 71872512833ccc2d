#include "game/cheats/UIPMWindow.h"

#include "core/numbers/Long2.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Time.h"
#include "game/cheats/PMCtrl.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"

#include <charconv>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIPMWindow, engine::Behaviour>("Tarnwood.UIPMWindow");

// The record the panel changes; null (logged) before the save is loaded.
Player* Record()
{
    Player* player = PlayerMgr::Instance().GetPlayer();
    if (player == nullptr) {
        engine::Log::Error("Developer panel: the player record is not loaded yet.");
    }
    return player;
}

void Listen(const engine::Ref<engine::Button>& button, UIPMWindow* window, void (UIPMWindow::*handler)())
{
    if (engine::Button* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, handler));
    }
}

void Show(const engine::Ref<engine::TmpText>& label, std::string_view text)
{
    if (engine::TmpText* t = label.Get()) {
        t->SetText(std::string(text));
    }
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void UIPMWindow::Awake()
{
    Listen(_btn_open, this, &UIPMWindow::Open);
    Listen(_btn_close, this, &UIPMWindow::Close);
    Listen(_btn_addMoney, this, &UIPMWindow::AddMoney);
    Listen(_btn_addGold, this, &UIPMWindow::AddGold);
    Listen(_btn_addWeaponPiece, this, &UIPMWindow::AddWeaponPiece);
    Listen(_btn_addGrenade, this, &UIPMWindow::AddGrenade);
    Listen(_btn_addTreat, this, &UIPMWindow::AddTreat);
    Listen(_btn_unlockStage, this, &UIPMWindow::UnlockStage);
    Listen(_btn_bullet, this, &UIPMWindow::SwitchInfiniteBullet);
    Listen(_btn_lockHP, this, &UIPMWindow::SwitchLockHP);
    Listen(_btn_closeUI, this, &UIPMWindow::SwitchCloseUI);
    Listen(_btn_zombieNumMulti, this, &UIPMWindow::SetZombieNumMulti);
    Listen(_btn_zombieCreateCDMulti, this, &UIPMWindow::SetZombieCreateCDMulti);
}

void UIPMWindow::Open()
{
    if (!_isOpen) {
        // Opened over a paused or slowed game, the panel gives that time scale back when it closes.
        _timeScaleBeforeOpen = engine::Time::TimeScale();
        _isOpen = true;
    }
    engine::Time::SetTimeScale(0.0f);
    RefreshTexts();
    if (engine::GameObject* body = _windowGo.Get()) {
        body->SetActive(true);
    }
}

void UIPMWindow::Close()
{
    if (engine::GameObject* body = _windowGo.Get()) {
        body->SetActive(false);
    }
    if (_isOpen) {
        _isOpen = false;
        engine::Time::SetTimeScale(_timeScaleBeforeOpen);
    }
}

void UIPMWindow::RefreshTexts()
{
    const Player* player = PlayerMgr::Instance().GetPlayer();
    if (player == nullptr) {
        return;
    }
    Show(_infiniteBulletText, player->pm_enableInfiniteBullet ? kLimitedBullets : kInfiniteBullets);
    Show(_lockHpText, player->pm_enableLockHP ? kUnlockHp : kLockHp);
    Show(_closeUIText, player->pm_closeUI ? kShowUI : kHideUI);
    Show(_text_zombieNumText, engine::ToString(player->pm_zombieNumMulti));
    Show(_text_zombieCreateCDText, engine::ToString(player->pm_zombieCreateCDMulti));
}

void UIPMWindow::AddMoney()
{
    PlayerMgr::Instance().AddCoin(CoinType::money, Foundation::Long2(1000, 3));
}

void UIPMWindow::AddGold()
{
    PlayerMgr::Instance().AddCoin(CoinType::gold, Foundation::Long2(1000, 3));
}

void UIPMWindow::AddWeaponPiece()
{
    for (int id : WeaponConfigMgr::Instance().WeaponIdList()) {
        WeaponCtrl::Instance().AddWeaponPiece(id, 1);
    }
}

void UIPMWindow::AddGrenade()
{
    PlayerMgr::Instance().AddProp(PropType::grenade, Foundation::Long2::one * Foundation::Long2(50));
}

void UIPMWindow::AddTreat()
{
    PlayerMgr::Instance().AddProp(PropType::treat, Foundation::Long2::one * Foundation::Long2(50));
}

void UIPMWindow::UnlockStage()
{
    PlayerMgr::Instance().PM_UnlockAllStage();
}

void UIPMWindow::SwitchInfiniteBullet()
{
    if (Player* player = Record()) {
        player->pm_enableInfiniteBullet = !player->pm_enableInfiniteBullet;
        RefreshTexts();
    }
}

void UIPMWindow::SwitchLockHP()
{
    if (Player* player = Record()) {
        player->pm_enableLockHP = !player->pm_enableLockHP;
        RefreshTexts();
    }
}

void UIPMWindow::SwitchCloseUI()
{
    if (Player* player = Record()) {
        player->pm_closeUI = !player->pm_closeUI;
        RefreshTexts();
        PMCtrl::Instance().UpdateUIState(player->pm_closeUI);
    }
}

bool UIPMWindow::ReadFactor(const engine::InputField* field, const char* what, float& value)
{
    const std::string text = field != nullptr ? field->GetText() : std::string();
    const std::string_view number = Trim(text);
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !std::isfinite(parsed)) {
        engine::Log::Warning(std::string("Developer panel: \"") + text + "\" is not a number; the " + what +
                             " factor stays " + engine::ToString(value) + ".");
        return false;
    }
    value = parsed;
    return true;
}

void UIPMWindow::SetZombieNumMulti()
{
    if (Player* player = Record()) {
        if (ReadFactor(_inputField_zombieNumMulti.Get(), "enemy-count", player->pm_zombieNumMulti)) {
            RefreshTexts();
        }
    }
}

void UIPMWindow::SetZombieCreateCDMulti()
{
    if (Player* player = Record()) {
        if (ReadFactor(_inputField_zombieCreateCDMulti.Get(), "spawn-interval", player->pm_zombieCreateCDMulti)) {
            RefreshTexts();
        }
    }
}

} // namespace Tarnwood
