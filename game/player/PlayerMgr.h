#pragma once

#include "core/base/Singleton.h"
#include "core/events/EnumEventType.h"
#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/DateTime.h"
#include "engine/base/OrderedMap.h"
#include "game/config/rows/ChapterConfig.h"
#include "game/config/rows/StageConfig.h"
#include "game/player/Player.h"
#include "game/player/PlayerRows.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarnwood {

class ConstantConfig;
class PlayerSave;

/// The owner of the one player record and the single service through which the game reads and changes the
/// player's progress: the save and the day change, currencies and props, tasks, weapons, boxes and the lucky
/// wheel, the battle pass, military rank and ranking, bounty tasks, sign-in and daily gifts, stage progress,
/// tutorial flags and settings.
///
/// Init loads the record from the save file (or creates a new player) once per run; before that every rule finds
/// no record. Nothing here saves by itself: the record is written at the end of Init and by RecordPlayer, which the
/// game calls at pause, quit, the quit window and shop purchases. Every timed rule reads NetworkClock, every draw
/// engine::Random. Every change of a currency or prop raises its event on the event bus after the change.
/// Main thread only.
class PlayerMgr : public Singleton<PlayerMgr>
{
public:
    /// Held boxes at which no further box is added.
    static constexpr int kMaxTreasureBoxes = 4;
    /// Wheel spins a day.
    static constexpr int kTrunSpinsPerDay = 6;
    /// Slots of the lucky wheel; a cycle of the wheel ends once each was won.
    static constexpr int kTrunSlots = 6;

    ~PlayerMgr() override;

    // --- record, save and day change ---

    /// ReadFile.
    void Init() override;
    /// Opens the save file, loads the record or creates a new player, applies the day change, the language, the
    /// task lists, the stage selection, the ranking list, the first bounty tasks and the default weapon, and
    /// writes the record (without stamping the leave time). Throws std::runtime_error, naming the path and the
    /// system's reason, when a save exists but cannot be read or the data folder cannot be written.
    void ReadFile();
    /// Stamps the leave time and writes the record; nothing before ReadFile.
    void RecordPlayer();
    /// Stamps the login time and, when the UTC calendar date differs from the one stored, applies the day change.
    void UpdateLoginTime();
    /// The record, for the developer panel and tools; null before ReadFile.
    Player* GetPlayer() { return _player.get(); }
    /// Whether this run created the record.
    bool IsNewPlayer() const { return _isNewPlayer; }
    /// The record's last start, resume or pause.
    engine::DateTime LoginTime() const;
    /// Sets the login time (the launcher stamps it at pause).
    void SetLoginTime(engine::DateTime value);
    /// The record's first start; screens measure elapsed time from it.
    engine::DateTime FirstLoginTime() const;
    /// The language index of the settings.
    int Language() const;
    /// Stores the language index and changes nothing else.
    void SetLanguage(int value);
    /// Stores the index (0 English, 1 Chinese traditional, 2 Korean) and switches the display language.
    void OnPlayerLanguageChanged(int languageType);
    /// Derives the index from the display language chosen from the device, stores it and applies it.
    void SetLocalLanguage();
    /// Selects the furthest stage and its chapter, generates the ranking list when there is none and hands out
    /// the first bounty tasks once.
    void InitTempData();
    /// Adds the constants' starting grenades and healing items.
    void InitDefaultProp();
    /// Sets the twelve daily task counters to 0.
    void FreshDailyTaskData();

    // --- currencies and props ---

    /// Adds `price` to a currency (not validated: a negative amount lowers it), moves the player in the ranking
    /// for military points, and raises the currency's event with `price`.
    void AddCoin(CoinType coinType, Foundation::Long2 price);
    /// Takes `price` from a currency (the whole balance when it is short) and raises the event with minus `price`;
    /// gold actually spent counts towards the gold-spending achievement.
    void CutCoin(CoinType coinType, Foundation::Long2 price);
    /// Whether the balance is at least `cost`.
    bool IsEnoughCoin(CoinType coinType, Foundation::Long2 cost);
    /// The balance of money, gold, military points, keys or battle points; zero for the other currencies.
    Foundation::Long2 GetCoinCount(CoinType type);
    /// GetCoinCount by the currency's number.
    Foundation::Long2 GetCoinCount(int type) { return GetCoinCount(static_cast<CoinType>(type)); }
    /// Money.
    Foundation::Long2 Money();
    /// Replaces the money balance without an event.
    void SetMoney(Foundation::Long2 value);
    /// Gold.
    Foundation::Long2 Gold();
    /// Replaces the gold balance without an event.
    void SetGold(Foundation::Long2 value);
    /// Weapon pieces (the currency).
    Foundation::Long2 WeaponPiece();
    /// Replaces the weapon-piece balance without an event.
    void SetWeaponPiece(Foundation::Long2 value);
    /// Gear.
    Foundation::Long2 Gear();
    /// Replaces the gear balance without an event.
    void SetGear(Foundation::Long2 value);
    /// Military points.
    Foundation::Long2 MilitaryPoint();
    /// Replaces the military-point balance without an event.
    void SetMilitaryPoint(Foundation::Long2 value);
    /// Gold-chest keys.
    Foundation::Long2 Key();
    /// Replaces the key balance without an event.
    void SetKey(Foundation::Long2 value);
    /// Silver-chest keys.
    Foundation::Long2 KeyAg();
    /// Replaces the silver-key balance without an event.
    void SetKeyAg(Foundation::Long2 value);
    /// Battle points.
    Foundation::Long2 BattlePoint();
    /// Replaces the battle-point balance without an event.
    void SetBattlePoint(Foundation::Long2 value);
    /// Raises the currency's event with `price` (nothing for a value outside the currencies).
    void OnCoinCountChanged(CoinType coinType, Foundation::Long2 price);

    /// Adds props and raises the prop's event.
    void AddProp(PropType propType, Foundation::Long2 num);
    /// Takes props (all when fewer are held) and raises the prop's event with minus `num`.
    void CutProp(PropType propType, Foundation::Long2 num);
    /// AddProp(grenade, num).
    void AddGrenade(Foundation::Long2 num);
    /// AddProp(treat, num).
    void AddTreat(Foundation::Long2 num);
    /// The grenades or healing items held; zero for any other value.
    Foundation::Long2 GetPropCount(PropType type);
    /// GetPropCount by the prop's number.
    Foundation::Long2 GetPropCount(int type) { return GetPropCount(static_cast<PropType>(type)); }
    /// Grenades held.
    Foundation::Long2 Grenade();
    /// Replaces the grenade count without an event.
    void SetGrenade(Foundation::Long2 value);
    /// Healing items held.
    Foundation::Long2 Treat();
    /// Replaces the healing-item count without an event.
    void SetTreat(Foundation::Long2 value);
    /// The props held.
    engine::OrderedMap<PropType, Foundation::Long2>& PropCountDic();
    /// Raises the prop's event with `num` (nothing for a value outside the props).
    void OnPropCountChanged(PropType propType, Foundation::Long2 num);

    // --- tasks, achievements and main quest ---

    /// The task hub: adds `changedNum` to the counter of `questType`, writes it into the matching tasks, finishes
    /// those that reach their goal and moves the main quest.
    void OnTaskDataChanged(QuestType questType, int changedNum);
    /// Writes the counter values into the daily and achievement tasks of `questType`, finishing tasks that reach
    /// their goal.
    void RefreshTaskListData(QuestType questType, int dailyNum, int achNum);
    /// Counts `num` towards the current main quest when it is of `questType`, and tells the screens.
    void RefreshMainTaskData(QuestType questType, int num);
    /// Draws today's daily tasks (three plus the all-tasks one) unless the list is whole and not `isNewPlayer`.
    void RefreshDailyDataList(bool isNewPlayer);
    /// Adds the first tier of every achievement missing from the list (after clearing it for `isNewPlayer`).
    void RefreshAchievementDataList(bool isNewPlayer);
    /// Today's daily tasks.
    std::vector<std::shared_ptr<DailyTaskData>>& DailyTaskList();
    /// Replaces the daily tasks.
    void SetDailyTaskList(std::vector<std::shared_ptr<DailyTaskData>> value);
    /// The achievement tasks.
    std::vector<std::shared_ptr<AchievementTaskData>>& AchievementTaskList();
    /// Replaces the achievement tasks.
    void SetAchievementTaskList(std::vector<std::shared_ptr<AchievementTaskData>> value);
    /// Copies of both task lists for the combined task list.
    std::vector<PlayerTaskData>& PlayerTaskDatas() { return _playerTasks; }
    /// Replaces the combined rows.
    void SetPlayerTaskDatas(std::vector<PlayerTaskData> value) { _playerTasks = std::move(value); }
    /// Rebuilds the combined rows from both lists.
    void RefreshTaskData();
    /// Some daily or achievement task is finished and not claimed.
    bool IsHaveTaskReward() const;
    /// Some daily task is finished and not claimed.
    bool IsHaveDailyTaskReward() const;
    /// Some achievement task is finished and not claimed.
    bool IsHaveAchTaskReward() const;
    /// Number of finished, unclaimed tasks of both lists.
    int HaveTaskRewardCount() const;
    /// After a screen claimed a daily task: re-sorts the daily list and rebuilds the combined rows.
    void OnTaskGainReward_Daily();
    /// Marks the daily tasks of `data`'s row claimed, then as OnTaskGainReward_Daily().
    void OnTaskGainReward_Daily(const PlayerTaskData& data);
    /// After a screen claimed an achievement tier: moves it to its next tier (if any), re-sorts, rebuilds.
    void OnTaskGainReward_Ach(const AchievementTaskData& data);
    /// As the other overload; at the last tier it marks the tasks of that row claimed itself.
    void OnTaskGainReward_Ach(const PlayerTaskData& data);
    /// Id of the current main quest.
    int MainTaskID() const;
    /// Sets the current main quest.
    void SetMainTaskID(int value);
    /// Progress of the current kill or head-shot main quest.
    int TaskCount_main() const;
    /// Sets that progress.
    void SetTaskCount_main(int value);
    /// Whether the current main quest is met; false once every main quest is done.
    bool IsFinishMainTask();
    /// When the current main quest is met, moves on to the next one (the caller grants the reward first).
    void OnTaskGainReward_Main();
    /// Order of the daily list: the all-tasks task last; unclaimed, then finished first; quest type; id.
    static int Comp_Daily(const DailyTaskData& a, const DailyTaskData& b);
    /// Order of the achievement list: unclaimed, then finished first; quest type; id.
    static int Comp_Ach(const AchievementTaskData& a, const AchievementTaskData& b);
    /// Order of the combined rows: unclaimed, then finished first; achievements first; quest type; id.
    static int Sort_TaskDatas(const PlayerTaskData& a, const PlayerTaskData& b);

    // --- weapons ---

    /// The owned weapons.
    std::vector<std::shared_ptr<PlayerWeaponData>>& WeaponDatas();
    /// Replaces the owned weapons.
    void SetWeaponDatas(std::vector<std::shared_ptr<PlayerWeaponData>> value);
    /// Whether the weapon is owned.
    bool IsUnlockWeapon(int id) const;
    /// The owned weapon's entry, or null.
    std::shared_ptr<PlayerWeaponData> GetPlayerWeaponData(int id) const;
    /// Adds a new entry (every level 1) and counts it for the weapons achievement; null when owned already.
    std::shared_ptr<PlayerWeaponData> UnlockWeaponById(int id);
    /// Raises one attribute level of an owned weapon and counts an upgrade for the tasks.
    void UpgradeWeaponByType(int id, WeaponAttType attType, int addLv);
    /// Raises the overall level of an owned weapon.
    void UpgradeWeapon(int id);
    /// Makes sure the default weapon is owned and every level is at least 1; equipped weapons that no table
    /// knows are unequipped.
    void InitWeapon();
    /// Stores the normal slot's weapon.
    void EquipWeapon(int id);
    /// Stores the sniper slot's weapon.
    void EquipSnipeWeapon(int id);
    /// Stores the machine-gun slot's weapon.
    void EquipMachineGun(int id);
    /// The normal slot's weapon; -1 none.
    int EquipWeaponId() const;
    /// Sets the normal slot.
    void SetEquipWeaponId(int value) { EquipWeapon(value); }
    /// The sniper slot's weapon; -1 none.
    int EquipSnipeWeaponId() const;
    /// Sets the sniper slot.
    void SetEquipSnipeWeaponId(int value) { EquipSnipeWeapon(value); }
    /// The machine-gun slot's weapon; -1 none.
    int EquipMachineGunId() const;
    /// Sets the machine-gun slot.
    void SetEquipMachineGunId(int value) { EquipMachineGun(value); }
    /// Pieces held per weapon.
    engine::OrderedMap<int, int>& WeaponsPieceCount();
    /// Replaces the pieces held.
    void SetWeaponsPieceCount(engine::OrderedMap<int, int> value);
    /// Pieces held of a weapon; 0 without an entry.
    int GetWeaponPiece(int weaponId) const;
    /// Whether an entry exists and holds at least `count`.
    bool IsEnoughWeaponPiece(int weaponId, int count) const;
    /// Adds pieces (making an entry) and raises the piece event.
    void AddWeaponPiece(int weaponId, int count);
    /// Takes pieces from an existing entry (it may go below zero) and raises the piece event.
    void CutWeaponPiece(int weaponId, int count);
    /// The older weapon list's element, or null.
    PlayerWeapon* GetPlayerWeapon(int weaponId);
    /// Older weapon list: appends a locked element and sends the "weapon" analytics.
    void UnlockShowWeapon(int weaponId);
    /// Older weapon list: unlocks the element at level 1.
    void UnlockWeapon(int weaponId);
    /// Older weapon list: raises the element's level and sends the "weapon" analytics.
    void UpgradeWeapon(int weaponId, int lv);
    /// Older weapon list: whether the element exists.
    bool IsUnlockLvWeapon(int weaponId) const;

    // --- treasure boxes, shop chests and lucky wheel ---

    /// The held boxes, in the order they were earned.
    std::vector<std::shared_ptr<PlayerTreasureBoxData>>& TreasureBoxDatas();
    /// Replaces the held boxes.
    void SetTreasureBoxDatas(std::vector<std::shared_ptr<PlayerTreasureBoxData>> value);
    /// Battles counted towards the next box.
    int TreasureBoxProgressLvCount() const;
    /// Sets that count.
    void SetTreasureBoxProgressLvCount(int value);
    /// The box bookkeeping of one finished battle (when its result window opens).
    void UpdateTreasureBoxData();
    /// Adds one box of a kind drawn by the constants' weights.
    void AddTreasureBoxData();
    /// Starts a held box's opening timer.
    void UnlockTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data);
    /// Takes `reduceTime` seconds off a held, opening box.
    void WatchAdsTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data, int reduceTime);
    /// Removes a held box whose reward the caller grants, with its "openbox" analytics.
    void GainRewardTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data);
    /// Some held box is still opening.
    bool IsHaveBoxStartTime() const;
    /// Shop chests opened by advert today.
    int AdTreasureChestNum() const;
    /// Sets that count.
    void SetAdTreasureChestNum(int num);
    /// Free shop chests opened today.
    int AdTreasureChestFreeNum() const;
    /// Sets that count.
    void SetAdTreasureChestFreeNum(int num);
    /// Counts advert chests and raises the advert-chest event.
    void AddAdTreasureChestNum(int num);
    /// Counts free chests and raises the free-chest event.
    void AddAdTreasureChestFreeNum(int num);
    /// Whether another advert chest is allowed today.
    bool HasAdTreasureChestNum() const;
    /// Whether today's free chest is still there.
    bool HasAdTreasureChestFreeNum() const;
    /// Wheel slots won in the current cycle.
    std::vector<int>& GainRewardIndexs_Trun();
    /// Replaces the won slots.
    void SetGainRewardIndexs_Trun(std::vector<int> value);
    /// Spins towards the spin-count bonus.
    int GainRewardCount_Trun() const;
    /// Sets that count.
    void SetGainRewardCount_Trun(int value);
    /// Spins today.
    int WatchAdsCount_Trun() const;
    /// Sets that count.
    void SetWatchAdsCount_Trun(int value);
    /// The daily wheel flag.
    bool UseFreeNoAds_Trun() const;
    /// Sets the daily wheel flag.
    void SetUseFreeNoAds_Trun(bool value);
    /// Whether the slot was won in the current cycle.
    bool IsHaveTrunIndex(int index) const;
    /// Records a won slot (a cycle ends after six) and raises the wheel event.
    void GainTrunIndex(int index);
    /// When the bonus is due: restarts its count and raises the bonus event.
    void GainTrunCountReward();
    /// A spin is left today or the bonus is due.
    bool IsHaveTrunCountAndReward() const;
    /// Empties the won slots.
    void FreshTrunData();

    // --- battle pass, military rank and ranking ---

    /// Battle-pass levels whose normal reward was taken.
    std::vector<int>& HadGainBattleLvs();
    /// Replaces them.
    void SetHadGainBattleLvs(std::vector<int> value);
    /// Battle-pass levels whose high reward was taken.
    std::vector<int>& HadGainHighBattleLvs();
    /// Replaces them.
    void SetHadGainHighBattleLvs(std::vector<int> value);
    /// Records a level's normal reward once and raises the battle-pass event.
    void GainBattleByLv(int lv);
    /// Records a level's high reward once and raises the battle-pass event.
    void GainHighBattleByLv(int lv);
    /// Claims every reward the battle points reach and answers their reward strings, level by level, normal
    /// before high.
    std::vector<std::string> OnceGainBattleReward();
    /// Some level the battle points reach has a reward not yet claimed.
    bool IsHaveBattleRewardCanGain();
    /// Military rows whose reward was taken.
    std::vector<int>& HadGainMilitaryIds();
    /// Replaces them.
    void SetHadGainMilitaryIds(std::vector<int> value);
    /// Claims a military row (a rank-opening row also closes the unclaimed rows of the level below) and raises
    /// the military event.
    void GainMilitaryById(int id);
    /// Claims every military row the points reach and answers their reward strings.
    std::vector<std::string> OnceGainMilitaryReward();
    /// Some military row the points reach is not claimed (rank-opening rows of level 1 not counted).
    bool IsHaveMilitaryRewardCanGain();
    /// The player's health in battle: the health bonuses of every military row the points reach.
    float GetPlayerBlood();
    /// The simulated ranking list, best first.
    std::vector<RankingRoleData>& MilitaryExpRankingDatas();
    /// Replaces the list.
    void SetMilitaryExpRankingDatas(std::vector<RankingRoleData> value);
    /// Generates the list: rivals plus the player's row, best first.
    void SetRankingListName();
    /// Puts the player's current score into the list, re-sorts it, keeps the best position, lets rivals climb.
    void OnPlayerScoreChanged(int score);
    /// Renames the player and the player's row.
    void OnPlayerNameChange(const std::string& name);
    /// Sets the player's row's country (the record's country stays).
    void OnCountryChanged(int country);
    /// Sets the record's country.
    void OnPlayerCountryChanged(int country);
    /// The ranking rewards as the ranking window shows them, built on first use.
    std::vector<RankRewardData>& RankingRewardDatas();
    /// Replaces them.
    void SetRankingRewardDatas(std::vector<RankRewardData> value) { _rankingRewardDatas = std::move(value); }
    /// Marks the rewards the best position has reached as finished.
    void OnRankingChanged();
    /// Some ranking reward is finished and not claimed.
    bool IsHaveRankingReward();
    /// Claims the ranking reward of a threshold once and raises the ranking event.
    void OnGainRankReward(int ranking);
    /// Order of the ranking rewards: unclaimed, then finished first; threshold.
    static int Comp_Rank(const RankRewardData& a, const RankRewardData& b);

    // --- bounty tasks ---

    /// Bounty tasks finished in total.
    int FinishOfferTaskCount() const;
    /// Sets that count.
    void SetFinishOfferTaskCount(int value);
    /// Start of the current refresh interval.
    engine::DateTime OfferTaskRefreshTime() const;
    /// Sets it.
    void SetOfferTaskRefreshTime(engine::DateTime value);
    /// The bounty tasks held.
    std::vector<std::shared_ptr<PlayerOfferTaskData>>& OfferTaskDatas();
    /// Replaces them.
    void SetOfferTaskDatas(std::vector<std::shared_ptr<PlayerOfferTaskData>> value);
    /// Finished counts whose count reward was taken.
    std::vector<int>& RewardOfferTaskCounts();
    /// Replaces them.
    void SetRewardOfferTaskCounts(std::vector<int> value);
    /// Hands out the constants' first bounty tasks once per record.
    void NewOfferTaskList();
    /// The refresh: one new task per elapsed interval of network time, up to the maximum.
    void InitOfferTaskList();
    /// Adds one task drawn by weight (never one held, never a second hard one) and raises the bounty event.
    void AddOfferTask();
    /// Adds one task and starts a new refresh interval.
    void WatchAdsAddOfferTask();
    /// Marks the first held task with that id finished and counts it.
    void FinishOfferTask(int id);
    /// Removes a finished task whose reward the caller grants, and raises the bounty event.
    void GainOfferTaskReward(int id);
    /// A count reward is due for the finished total and not taken.
    bool IsHaveOfferCountReward();
    /// Records the count reward of the finished total as taken.
    void GainOfferCountReward();

    // --- sign-in and daily gifts ---

    /// Calendar days on which the game was started.
    int SignInTimes() const;
    /// Sets that count.
    void SetSignInTimes(int value);
    /// Sign-in days claimed.
    std::vector<int>& HasGainedSignInDays();
    /// Replaces them.
    void SetHasGainedSignInDays(std::vector<int> value);
    /// Adds one sign-in day.
    void AddSignInTimes();
    /// Claims a day reached and not claimed, raising the sign-in event; false otherwise.
    bool GainSignInReward(int day);
    /// Some day of the calendar is reached and not claimed.
    bool HasUnclaimedSignInReward();
    /// Id of the last daily gift taken; -1 none.
    int GainShopDailyGiftId() const;
    /// Sets it.
    void SetGainShopDailyGiftId(int value);
    /// When the last daily gift was taken or the chain reset.
    engine::DateTime GainShopDailyTime() const;
    /// Sets it.
    void SetGainShopDailyTime(engine::DateTime value);
    /// Restarts the daily gift chain now.
    void InitGainShopDailyGift();
    /// Records a daily gift taken now (the same gift twice in a row counts once) and raises the gift event.
    void GainShopDailyReward(int id);
    /// The next gift of the chain can be taken now.
    bool IsHaveRewardDailyGift();

    // --- stage progress, tutorial flags and settings ---

    /// Position (from 1) of the furthest unlocked normal stage.
    int CurrentStageNum() const;
    /// Furthest chapter reached.
    int CurrentChapter() const;
    /// The normal stage selected for play.
    int CurrentStageId() const { return _currentStageId; }
    /// Sets the selected stage id alone.
    void SetCurrentStageId(int value) { _currentStageId = value; }
    /// The selected stage's row.
    const std::shared_ptr<const StageConfig>& CurrentStageConfig() const { return _currentStageConfig; }
    /// The chapter shown in the lobby.
    int ChooseChapter() const { return _chooseChapter; }
    /// Sets the shown chapter and raises the chapter event.
    void SetChooseChapter(int value);
    /// The shown chapter's row.
    const std::shared_ptr<const ChapterConfig>& CurrentChapterConfig() const { return _currentChapterConfig; }
    /// Sets the shown chapter's row.
    void SetCurrentChapterConfig(std::shared_ptr<const ChapterConfig> value)
    {
        _currentChapterConfig = std::move(value);
    }
    /// Keeps the progress inside the stage table and selects the furthest stage and its chapter.
    void InitCurrentStageData();
    /// Selects a stage.
    void ChangeStage(int id);
    /// Moves the shown chapter by `num` within the table's chapters, selecting its first stage.
    void ChangeChapter(int num);
    /// Whether the stage lies before the selected one in the chapter (a negative chapter: the furthest chapter).
    bool IsStagePassed(int stageId, int chapter);
    /// A won normal stage: counts it and advances the progress when it was the furthest stage.
    void OnPassStage();
    /// A lost normal or sniper stage: counts it.
    void OnLoseStage();
    /// Battles finished.
    int GameNum() const;
    /// Sets that count.
    void SetGameNum(int value);
    /// The stage-start analytics ("old:" for a stage started before).
    void PlayDataLvs(int lv);
    /// Sniper chapter -> current level.
    engine::OrderedMap<int, int>& CurrentSnipeStageNum();
    /// Replaces that map.
    void SetCurrentSnipeStageNum(engine::OrderedMap<int, int> value);
    /// Sniper games played today.
    int SnipePlayNum() const;
    /// Sets that count.
    void SetSnipePlayNum(int num);
    /// Counts sniper games played.
    void AddSnipePlayNum(int num);
    /// Multiplied result rewards taken without an advert.
    int FreeClaimRewardTimes() const;
    /// Sets that count.
    void SetFreeClaimRewardTimes(int value);
    /// Counts one free multiplied claim.
    void AddFreeClaimRewardTime();
    /// Lobby gold-for-advert rewards taken today.
    int MainPageGainGoldAdsCount() const;
    /// Sets that count.
    void SetMainPageGainGoldAdsCount(int value);
    /// Time of the last lobby gold-for-advert reward.
    engine::DateTime MainPageGainGoldAdsTime() const;
    /// Sets it.
    void SetMainPageGainGoldAdsTime(engine::DateTime value);
    /// Counts a lobby gold-for-advert reward taken now.
    void WatchAdsMainPageGainGold();
    /// The lobby's gold-for-advert offer is not shown: false.
    bool IsCanWatchMainPageAds() const { return false; }
    /// Tutorial steps met.
    std::vector<GuidePlayer>& HadGuideIds();
    /// Replaces them.
    void SetHadGuideIds(std::vector<GuidePlayer> value);
    /// Whether the step is recorded complete.
    bool IsCompleteGuide(GuideType guideType) const;
    /// Marks a step complete (sending the "guide" analytics the first time) and, with `isTrigger`, raises the
    /// tutorial event.
    void OverGuideType(GuideType guideType, bool isTrigger);
    /// Marks a recorded step not complete.
    void SetNotComplete(GuideType guideType);
    /// Forgets every step.
    void ClearGuide();
    /// The scope button was pressed once.
    bool HasClickMirrorBtn() const;
    /// Sets that flag.
    void SetHasClickMirrorBtn(bool value);
    /// The sniper-mode introduction was shown.
    bool IsShowJujiGuide() const;
    /// Sets that flag.
    void SetIsShowJujiGuide(bool value);
    /// The sniper-mode toggle was tapped.
    bool IsClickJujiToggle() const;
    /// Sets that flag.
    void SetIsClickJujiToggle(bool value);
    /// The lobby points at the sniper toggle: sniper mode is open and the toggle was never tapped.
    bool IsShowJujiFinger() const;
    /// Music setting.
    bool IsVolumePlay() const;
    /// Sets it.
    void SetIsVolumePlay(bool value);
    /// Setting of the other sounds.
    bool IsVolumePlay_Other() const;
    /// Sets it.
    void SetIsVolumePlay_Other(bool value);
    /// Vibration setting.
    bool IsVibrate() const;
    /// Sets it.
    void SetIsVibrate(bool value);
    /// Aim sensitivity factor.
    float Sensitivity() const;
    /// Stores the sensitivity, raises the sensitivity event and answers the value stored.
    float SetSensitivity(float value);
    /// Display name.
    std::string PlayerName() const;
    /// Sets the name alone (renaming goes through OnPlayerNameChange).
    void SetPlayerName(std::string value);

    // --- developer toggles (saved; only the developer panel changes them) ---

    /// Developer toggle: bullets never run out.
    bool PM_EnableInfiniteBullet() const;
    /// Developer toggle: health never drops.
    bool PM_EnableLockHP() const;
    /// Developer factor of enemy numbers.
    float PM_ZombieNumMulti() const;
    /// Developer factor of enemy spawn intervals.
    float PM_ZomebieCreateCDMulti() const;
    /// Developer toggle: every screen hidden.
    bool PM_CloseUI() const;
    /// Flips the infinite-bullet toggle and answers the new value.
    bool PM_SetEnableInfiniteBullet();
    /// Flips the locked-health toggle and answers the new value.
    bool PM_SetEnableLockHP();
    /// Flips the screen-hiding toggle and answers the new value.
    bool PM_SetCloseUI();
    /// Stores the enemy-number factor and answers it.
    float PM_SetZombieNumMulti(float value);
    /// Stores the spawn-interval factor and answers it.
    float PM_SetZomebieCreateCDMulti(float value);
    /// Unlocks every stage of the table and selects the last one.
    void PM_UnlockAllStage();

private:
    friend class Singleton<PlayerMgr>;
    PlayerMgr();

    static const ConstantConfig& Constants();
    Player& Record();
    const Player& Record() const;
    Foundation::Long2& CoinEntry(CoinType type);
    Foundation::Long2& PropEntry(PropType type);
    int* QuestCounter(QuestType type);
    void CreateNewPlayer();
    void DropTasksWithoutRows();
    int PlayerScore();
    int FindPlayerRow() const;
    void SortRanking();
    static void RaiseEvent(EnumEventType eventType);
    bool HoldsBox(const std::shared_ptr<PlayerTreasureBoxData>& data) const;
    void SortDaily();
    void SortAch();

    std::unique_ptr<PlayerSave> _esfile;
    std::unique_ptr<Player> _player;
    bool _isNewPlayer = false;
    std::vector<RankRewardData> _rankingRewardDatas;
    int _currentStageId = 0;
    int _chooseChapter = 0;
    std::shared_ptr<const StageConfig> _currentStageConfig;
    std::shared_ptr<const ChapterConfig> _currentChapterConfig;
    std::vector<PlayerTaskData> _playerTasks;
};

} // namespace Tarnwood
