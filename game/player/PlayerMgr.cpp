#include "game/player/PlayerMgr.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/device/SaveStore.h"
#include "game/config/ConstantMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/player/PlayerSave.h"
#include "game/services/NetworkClock.h"
#include "ui/localisation/LanguageCtrl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tarnwood {

namespace {

// The record's settings index of a display language.
int LanguageIndex(::Language language)
{
    switch (language) {
    case ::Language::ChineseSimplified:
    case ::Language::ChineseTraditional:
        return 1;
    case ::Language::Korean:
        return 2;
    default:
        return 0;
    }
}

// The display language of a settings index.
::Language DisplayLanguage(int index)
{
    switch (index) {
    case 2:
        return ::Language::Korean;
    case 1:
        return ::Language::ChineseTraditional;
    default:
        return ::Language::English;
    }
}

bool SameUtcDate(const engine::DateTime& a, const engine::DateTime& b)
{
    int ya = 0, ma = 0, da = 0, yb = 0, mb = 0, db = 0;
    a.GetDate(ya, ma, da);
    b.GetDate(yb, mb, db);
    return ya == yb && ma == mb && da == db;
}

} // namespace

// --- record, save and day change ---

const ConstantConfig& PlayerMgr::Constants()
{
    if (const auto& config = ConstantMgr::Config()) {
        return *config;
    }
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Error("PlayerMgr: the constants are not loaded; the player rules use empty constants.");
    }
    static const ConstantConfig empty;
    return empty;
}

Player& PlayerMgr::Record()
{
    if (!_player) {
        // Only a fault of the start-up order gets here; a scratch record keeps the caller going, and nothing can
        // save it because the save file is opened together with the real record.
        engine::Log::Error("PlayerMgr: the player record is used before it was loaded.");
        _player = std::make_unique<Player>();
    }
    return *_player;
}

const Player& PlayerMgr::Record() const
{
    return const_cast<PlayerMgr*>(this)->Record();
}

void PlayerMgr::RaiseEvent(EnumEventType eventType)
{
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(eventType));
}

PlayerMgr::PlayerMgr() = default;

PlayerMgr::~PlayerMgr() = default;

void PlayerMgr::Init()
{
    ReadFile();
}

void PlayerMgr::ReadFile()
{
    const std::string file = PlayerSave::DefaultFile().string();
    _esfile = std::make_unique<PlayerSave>(PlayerSave::DefaultFile());
    _esfile->Open();
    const engine::SaveStore::LoadOutcome outcome = _esfile->Store().LastLoad();
    if (outcome == engine::SaveStore::LoadOutcome::Inaccessible) {
        // A session that could never be saved, or would be saved over progress that is only unreadable, is not
        // played: the launch stops and the disk stays as it is.
        const std::string problem = _esfile->Store().LoadProblem();
        _esfile.reset();
        throw std::runtime_error(problem);
    }
    auto loaded = std::make_unique<Player>();
    if (_esfile->HasRecord() && _esfile->Load(*loaded)) {
        _player = std::move(loaded);
        _isNewPlayer = false;
        DropTasksWithoutRows();
    } else {
        switch (outcome) {
        case engine::SaveStore::LoadOutcome::NoFile:
            engine::Log::Info("There is no save file " + file + " yet: a new player starts.");
            break;
        case engine::SaveStore::LoadOutcome::TornTemporaryDiscarded:
            engine::Log::Warning("The first save " + file +
                                 " never finished (its torn temporary was discarded): a new player starts.");
            break;
        case engine::SaveStore::LoadOutcome::Damaged:
            engine::Log::Error("The save file " + file +
                               " and its backup are damaged (both are kept aside): a new player starts.");
            break;
        default:
            engine::Log::Error("The save file " + file + " holds no player record: a new player starts.");
            break;
        }
        CreateNewPlayer();
    }
    UpdateLoginTime();
    if (_isNewPlayer) {
        SetLocalLanguage();
    } else {
        OnPlayerLanguageChanged(_player->language);
    }
    RefreshDailyDataList(_isNewPlayer);
    RefreshAchievementDataList(_isNewPlayer);
    InitTempData();
    InitWeapon();
    if (!_esfile->Save(*_player)) {
        engine::Log::Error("The player record could not be written to " + PlayerSave::DefaultFile().string());
    }
}

void PlayerMgr::CreateNewPlayer()
{
    _isNewPlayer = true;
    _player = std::make_unique<Player>();
    _player->playerName = "Player";
    const ConstantConfig& constants = Constants();
    AddCoin(CoinType::money, Foundation::Long2(constants.defaultMoney));
    AddCoin(CoinType::gear, Foundation::Long2(constants.defaultGear));
    AddCoin(CoinType::gold, Foundation::Long2(constants.defaultGold));
    _player->adTreasureChestNum = 0;
    _player->adTreasureChestFreeNum = 0;
    _player->snipePlayNum = 0;
    _player->signInTimes += 1;
    InitDefaultProp();
    _player->leaveTime = NetworkClock::Now();
    _player->loginTime = NetworkClock::Now();
    _player->firstLoginTime = NetworkClock::Now();
}

void PlayerMgr::DropTasksWithoutRows()
{
    // Only the lists drawn from the tables are touched; whatever the player owns or has claimed stays even when
    // a table lacks its row.
    const QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    Player& p = *_player;
    const bool dailyBroken = std::any_of(p.dailyTaskList.begin(), p.dailyTaskList.end(), [&](const auto& task) {
        return quests.GetDailyConfigById(task->taskConfigId) == nullptr;
    });
    if (dailyBroken) {
        engine::Log::Warning("The saved daily tasks name a row the daily task table lacks: today's tasks are drawn "
                             "again.");
        p.dailyTaskList.clear();
    }
    const auto achEnd = std::remove_if(p.achievementTaskList.begin(), p.achievementTaskList.end(), [&](const auto& t) {
        if (quests.GetAchConfigById(t->taskConfigId) != nullptr) {
            return false;
        }
        engine::Log::Warning("The saved achievement task " + std::to_string(t->taskConfigId) +
                             " has no row in the achievement table: its achievement starts again at its first tier.");
        return true;
    });
    p.achievementTaskList.erase(achEnd, p.achievementTaskList.end());
    const OfferConfigMgr& offers = OfferConfigMgr::Instance();
    const auto offerEnd = std::remove_if(p.offerTaskDatas.begin(), p.offerTaskDatas.end(), [&](const auto& task) {
        if (offers.GetOfferTaskConfigById(task->id) != nullptr) {
            return false;
        }
        engine::Log::Warning("The saved bounty task " + std::to_string(task->id) +
                             " has no row in the bounty table: it is dropped and the refresh fills its place.");
        return true;
    });
    p.offerTaskDatas.erase(offerEnd, p.offerTaskDatas.end());
}

void PlayerMgr::RecordPlayer()
{
    if (!_esfile || !_player) {
        return;
    }
    _player->leaveTime = NetworkClock::Now();
    if (!_esfile->Save(*_player)) {
        engine::Log::Error("The player record could not be written to " + PlayerSave::DefaultFile().string());
    }
}

void PlayerMgr::UpdateLoginTime()
{
    if (!_player) {
        return;
    }
    Player& p = *_player;
    const engine::DateTime old = p.loginTime;
    const engine::DateTime now = NetworkClock::Now();
    p.loginTime = now;
    if (SameUtcDate(old, now)) {
        return;
    }
    p.ClearDailyCounters();
    RefreshDailyDataList(true);
    p.adTreasureChestNum = 0;
    p.adTreasureChestFreeNum = 0;
    p.snipePlayNum = 0;
    p.useFreeNoAds_Trun = false;
    p.watchAdsCount_Trun = 0;
    p.signInTimes += 1;
    p.mainPageGainGoldAdsCount = 0;
    InitGainShopDailyGift();
}

engine::DateTime PlayerMgr::LoginTime() const
{
    return Record().loginTime;
}

void PlayerMgr::SetLoginTime(engine::DateTime value)
{
    Record().loginTime = value;
}

engine::DateTime PlayerMgr::FirstLoginTime() const
{
    return Record().firstLoginTime;
}

int PlayerMgr::Language() const
{
    return Record().language;
}

void PlayerMgr::SetLanguage(int value)
{
    Record().language = value;
}

void PlayerMgr::OnPlayerLanguageChanged(int languageType)
{
    Record().language = languageType;
    if (LanguageCtrl* languages = LanguageCtrl::Instance()) {
        languages->SetLanguage(DisplayLanguage(languageType));
    }
}

void PlayerMgr::SetLocalLanguage()
{
    ::Language display = ::Language::Chinese;
    if (LanguageCtrl* languages = LanguageCtrl::Instance()) {
        display = languages->Language();
    }
    const int index = LanguageIndex(display);
    Record().language = index;
    OnPlayerLanguageChanged(index);
}

void PlayerMgr::InitTempData()
{
    InitCurrentStageData();
    if (Record().militaryExpRankingDatas.empty()) {
        SetRankingListName();
    }
    NewOfferTaskList();
}

void PlayerMgr::InitDefaultProp()
{
    const ConstantConfig& constants = Constants();
    AddProp(PropType::grenade, Foundation::Long2::one * constants.defaultGrenadeCount);
    AddProp(PropType::treat, Foundation::Long2::one * constants.defaultTreatCount);
}

void PlayerMgr::FreshDailyTaskData()
{
    Record().ClearDailyCounters();
}

} // namespace Tarnwood
