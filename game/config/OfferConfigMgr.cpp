#include "game/config/OfferConfigMgr.h"

#include "game/config/ConfigTable.h"
#include "game/config/WeightedDraw.h"
#include "platform/assets/Files.h"

#include <algorithm>
#include <cstdint>

namespace Tarnwood {

void OfferConfigMgr::Init()
{
    ReadFile();
}

void OfferConfigMgr::ReadFile()
{
    _taskConfigs = ConfigTable::Read<OfferTaskConfig>(Files::offerTaskConfig);
    ConfigTable::TotalWeight(_taskConfigs, Files::offerTaskConfig, [](const OfferTaskConfig& r) { return r.weight; });
    _stageConfigs = ConfigTable::Read<OfferStageConfig>(Files::offerStageConfig);
    _rewardConfigs = ConfigTable::Read<OfferRewardConfig>(Files::offerRewardConfig);
    _maxRewardCount = ConfigTable::MaxOf(_rewardConfigs, [](const OfferRewardConfig& r) { return r.count; });
}

int OfferConfigMgr::Normalized(int count) const
{
    if (count == _maxRewardCount || _maxRewardCount == 0) {
        return count;
    }
    return count % _maxRewardCount;
}

std::shared_ptr<const OfferTaskConfig> OfferConfigMgr::GetOfferTaskConfigByWeight() const
{
    int64_t total = 0;
    for (const auto& row : _taskConfigs) {
        total += row->weight;
    }
    if (total <= 0) {
        return nullptr;
    }
    const int64_t r = WeightedDraw::Below(total) + 1;
    int64_t running = 0;
    for (const auto& row : _taskConfigs) {
        running += row->weight;
        if (running >= r) {
            return row;
        }
    }
    return nullptr;
}

std::shared_ptr<const OfferTaskConfig> OfferConfigMgr::GetOfferTaskConfigById(int id) const
{
    return ConfigTable::First(_taskConfigs, [&](const OfferTaskConfig& r) { return r.id == id; });
}

std::shared_ptr<const OfferStageConfig> OfferConfigMgr::GetOfferStageConfigById(int id) const
{
    return ConfigTable::First(_stageConfigs, [&](const OfferStageConfig& r) { return r.id == id; });
}

std::shared_ptr<const OfferRewardConfig> OfferConfigMgr::GetOfferRewardConfigByCount(int count) const
{
    const int n = Normalized(count);
    for (auto it = _rewardConfigs.rbegin(); it != _rewardConfigs.rend(); ++it) {
        if ((*it)->count == n) {
            return *it;
        }
    }
    return nullptr;
}

std::shared_ptr<const OfferRewardConfig> OfferConfigMgr::GetNextOfferRewardConfigByCount(int count) const
{
    if (_rewardConfigs.empty()) {
        return nullptr;
    }
    const int n = Normalized(count);
    for (size_t i = _rewardConfigs.size(); i-- > 0;) {
        if (n >= _rewardConfigs[i]->count) {
            // At the last reward the rewards start over, so the next one to reach is the first.
            return i + 1 < _rewardConfigs.size() ? _rewardConfigs[i + 1] : _rewardConfigs.front();
        }
    }
    return _rewardConfigs.front();
}

int OfferConfigMgr::GetLastOfferRewardCount(int count) const
{
    const int n = Normalized(count);
    for (auto it = _rewardConfigs.rbegin(); it != _rewardConfigs.rend(); ++it) {
        if (n >= (*it)->count) {
            return (*it)->count;
        }
    }
    return 0;
}

} // namespace Tarnwood
