// PlayerMgr: reward boxes, the shop's daily chest counts and the lucky wheel.

#include "game/player/PlayerMgr.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/WeightedDraw.h"
#include "game/player/RuleMath.h"
#include "game/services/Analytics.h"
#include "game/services/NetworkClock.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwood {

namespace {

// The box kinds and weights of the constants' "type:weight,..." text; unreadable pairs are logged and skipped.
std::vector<std::pair<int, int>> BoxTypeWeights(const std::string& text)
{
    std::vector<std::pair<int, int>> pairs;
    for (const std::string& part : engine::Split(text, U',')) {
        const std::vector<std::string> fields = engine::Split(part, U':');
        int type = 0;
        int weight = 0;
        if (fields.size() < 2 || !RuleMath::ParseInt(fields[0], type) || !RuleMath::ParseInt(fields[1], weight) ||
            weight < 0) {
            engine::Log::Error("The box weights '" + text + "' hold '" + part +
                               "', which is no type:weight pair of a weight of 0 or more.");
            continue;
        }
        pairs.emplace_back(type, weight);
    }
    return pairs;
}

} // namespace

std::vector<std::shared_ptr<PlayerTreasureBoxData>>& PlayerMgr::TreasureBoxDatas()
{
    return Record().treasureBoxDatas;
}

void PlayerMgr::SetTreasureBoxDatas(std::vector<std::shared_ptr<PlayerTreasureBoxData>> value)
{
    Record().treasureBoxDatas = std::move(value);
}

int PlayerMgr::TreasureBoxProgressLvCount() const
{
    return Record().treasureBoxProgressLvCount;
}

void PlayerMgr::SetTreasureBoxProgressLvCount(int value)
{
    Record().treasureBoxProgressLvCount = value;
}

bool PlayerMgr::HoldsBox(const std::shared_ptr<PlayerTreasureBoxData>& data) const
{
    const auto& boxes = Record().treasureBoxDatas;
    return data && std::find(boxes.begin(), boxes.end(), data) != boxes.end();
}

void PlayerMgr::UpdateTreasureBoxData()
{
    Player& p = Record();
    const ConstantConfig& constants = Constants();
    const int n = p.gameNum + 1;
    const int held = static_cast<int>(p.treasureBoxDatas.size());
    if (n == constants.treasureBoxStartLv) {
        // Bounty battles do not count as games, so their result windows meet this number again and again: the
        // held-box limit applies here too.
        if (held < kMaxTreasureBoxes) {
            auto box = std::make_shared<PlayerTreasureBoxData>();
            box->chapter = p.chapter;
            box->boxType = TreasureBoxType::Gold;
            p.treasureBoxDatas.push_back(std::move(box));
        }
        return;
    }
    if (n > constants.treasureBoxStartLv) {
        if (held >= kMaxTreasureBoxes) {
            return;
        }
        p.treasureBoxProgressLvCount += 1;
        if (p.treasureBoxProgressLvCount >= constants.treasureBoxPlayLv) {
            p.treasureBoxProgressLvCount = 0;
            AddTreasureBoxData();
        }
    }
}

void PlayerMgr::AddTreasureBoxData()
{
    const std::string& text = Constants().treasureBoxTypeWeight;
    const std::vector<std::pair<int, int>> pairs = BoxTypeWeights(text);
    int64_t total = 0;
    for (const auto& [type, weight] : pairs) {
        total += weight;
    }
    if (total <= 0) {
        engine::Log::Warning("The box weights '" + text + "' add up to nothing: no box is added.");
        return;
    }
    const int64_t r = WeightedDraw::Below(total);
    TreasureBoxType boxType = TreasureBoxType::Normal;
    int64_t running = 0;
    for (const auto& [type, weight] : pairs) {
        running += weight;
        if (running > r) {
            boxType = static_cast<TreasureBoxType>(type);
            break;
        }
    }
    auto box = std::make_shared<PlayerTreasureBoxData>();
    box->boxType = boxType;
    box->chapter = Record().chapter;
    Record().treasureBoxDatas.push_back(std::move(box));
}

void PlayerMgr::UnlockTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data)
{
    if (!HoldsBox(data)) {
        return;
    }
    data->isBeginTime = true;
    data->beginTime = NetworkClock::Now();
    RaiseEvent(EnumEventType::Event_TreasureBox_Unlock);
}

void PlayerMgr::WatchAdsTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data, int reduceTime)
{
    if (!HoldsBox(data) || !data->isBeginTime) {
        return;
    }
    const int64_t ticks = data->beginTime.Ticks() - static_cast<int64_t>(reduceTime) * engine::TimeSpan::TicksPerSecond;
    // A start before the calendar's first day is simply "long done".
    data->beginTime = engine::DateTime(
        std::clamp<int64_t>(ticks, engine::DateTime::MinTicks, engine::DateTime::MaxTicks), data->beginTime.Kind());
    RaiseEvent(EnumEventType::Event_TreasureBox_ReduceTime);
}

void PlayerMgr::GainRewardTreasureBox(const std::shared_ptr<PlayerTreasureBoxData>& data)
{
    if (!HoldsBox(data)) {
        return;
    }
    Analytics::Send("openbox", "num", engine::EnumToString(data->boxType));
    auto& boxes = Record().treasureBoxDatas;
    boxes.erase(std::find(boxes.begin(), boxes.end(), data));
    RaiseEvent(EnumEventType::Event_TreasureBox_GainReward);
}

bool PlayerMgr::IsHaveBoxStartTime() const
{
    const engine::DateTime now = NetworkClock::Now();
    const auto& rows = TreasureBoxMgr::Instance().TreasureBoxDic();
    for (const auto& box : Record().treasureBoxDatas) {
        if (!box->isBeginTime) {
            continue;
        }
        const int openTime =
            rows.ContainsKey(box->boxType) && rows.At(box->boxType) ? rows.At(box->boxType)->openTime : 0;
        if (now.Subtract(box->beginTime).TotalSeconds() < static_cast<double>(openTime)) {
            return true;
        }
    }
    return false;
}

int PlayerMgr::AdTreasureChestNum() const
{
    return Record().adTreasureChestNum;
}

void PlayerMgr::SetAdTreasureChestNum(int num)
{
    Record().adTreasureChestNum = num;
}

int PlayerMgr::AdTreasureChestFreeNum() const
{
    return Record().adTreasureChestFreeNum;
}

void PlayerMgr::SetAdTreasureChestFreeNum(int num)
{
    Record().adTreasureChestFreeNum = num;
}

void PlayerMgr::AddAdTreasureChestNum(int num)
{
    Record().adTreasureChestNum = RuleMath::SaturatingAdd(Record().adTreasureChestNum, num);
    RaiseEvent(EnumEventType::Event_Watch_Ad_Treasure_Chest);
}

void PlayerMgr::AddAdTreasureChestFreeNum(int num)
{
    Record().adTreasureChestFreeNum = RuleMath::SaturatingAdd(Record().adTreasureChestFreeNum, num);
    RaiseEvent(EnumEventType::Event_Watch_Free_Ad_Treasure_Chest);
}

bool PlayerMgr::HasAdTreasureChestNum() const
{
    return Record().adTreasureChestNum < Constants().adTreasureChestNumLimit;
}

bool PlayerMgr::HasAdTreasureChestFreeNum() const
{
    return Record().adTreasureChestFreeNum == 0;
}

std::vector<int>& PlayerMgr::GainRewardIndexs_Trun()
{
    return Record().gainRewardIndexs_Trun;
}

void PlayerMgr::SetGainRewardIndexs_Trun(std::vector<int> value)
{
    Record().gainRewardIndexs_Trun = std::move(value);
}

int PlayerMgr::GainRewardCount_Trun() const
{
    return Record().gainRewardCount_Trun;
}

void PlayerMgr::SetGainRewardCount_Trun(int value)
{
    Record().gainRewardCount_Trun = value;
}

int PlayerMgr::WatchAdsCount_Trun() const
{
    return Record().watchAdsCount_Trun;
}

void PlayerMgr::SetWatchAdsCount_Trun(int value)
{
    Record().watchAdsCount_Trun = value;
}

bool PlayerMgr::UseFreeNoAds_Trun() const
{
    return Record().useFreeNoAds_Trun;
}

void PlayerMgr::SetUseFreeNoAds_Trun(bool value)
{
    Record().useFreeNoAds_Trun = value;
}

bool PlayerMgr::IsHaveTrunIndex(int index) const
{
    const auto& won = Record().gainRewardIndexs_Trun;
    return std::find(won.begin(), won.end(), index) != won.end();
}

void PlayerMgr::GainTrunIndex(int index)
{
    Player& p = Record();
    if (!IsHaveTrunIndex(index)) {
        p.gainRewardIndexs_Trun.push_back(index);
        p.gainRewardCount_Trun += 1;
        p.watchAdsCount_Trun += 1;
        if (p.gainRewardIndexs_Trun.size() >= kTrunSlots) {
            p.gainRewardIndexs_Trun.clear();
        }
    }
    RaiseEvent(EnumEventType::Event_Fight_GainTrunReward);
}

void PlayerMgr::GainTrunCountReward()
{
    if (Record().gainRewardCount_Trun > 2) {
        Record().gainRewardCount_Trun = 0;
        RaiseEvent(EnumEventType::Event_Trun_GainCountReward);
    }
}

bool PlayerMgr::IsHaveTrunCountAndReward() const
{
    return Record().watchAdsCount_Trun < kTrunSpinsPerDay || Record().gainRewardCount_Trun > 2;
}

void PlayerMgr::FreshTrunData()
{
    Record().gainRewardIndexs_Trun.clear();
}

} // namespace Tarnwood
