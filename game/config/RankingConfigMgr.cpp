#include "game/config/RankingConfigMgr.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "game/config/ConfigTable.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/WeightedDraw.h"
#include "platform/assets/Files.h"

#include <algorithm>
#include <limits>

namespace Tarnwood {

namespace {

constexpr int kOpenTop = std::numeric_limits<int>::max();
// Draws of a band that find no rival, allowed per climb before the refresh gives up.
constexpr int kMaxMissesPerClimb = 1000;

/// A uniform integer in [low, high); low when high <= low.
int RandomBetween(int low, int high)
{
    return high <= low ? low : engine::Random::Range(low, high);
}

/// The integers of a text joined by ','; a part that is no integer is logged and reads as 0.
std::vector<int> ParseIntegers(const std::string& text, std::string_view what)
{
    std::vector<int> values;
    for (const std::string& part : engine::Split(text, U',')) {
        int value = 0;
        if (!engine::TryParse(part, value)) {
            engine::Log::Error("The ranking tables' " + std::string(what) + " '" + text + "' holds '" + part +
                               "', which is no integer; it counts as 0.");
        }
        values.push_back(value);
    }
    return values;
}

} // namespace

void RankingConfigMgr::Init()
{
    ReadFile();
}

void RankingConfigMgr::ReadFile()
{
    ConfigTable::Guard(ConfigTable::Form::A, Files::rankingConfig, [this] {
        _rankingConfigs = ConfigTable::Read<RankingConfig>(Files::rankingConfig);
        ConfigTable::TotalWeight(_rankingConfigs, Files::rankingConfig,
                                 [](const RankingConfig& r) { return r.weight; });
        _freshConfigs = ConfigTable::Read<RankingFreshConfig>(Files::rankingFreshConfig);
        for (size_t row = 0; row < _freshConfigs.size(); ++row) {
            for (const std::string& part : engine::Split(_freshConfigs[row]->lvWeight, U',')) {
                int weight = 0;
                if (engine::TryParse(part, weight) && weight < 0) {
                    throw NegativeWeightException(Files::rankingFreshConfig.str(), row, weight);
                }
            }
        }
        _rewardConfigs = ConfigTable::Read<RankingRewardConfig>(Files::rankingRewardConfig);
    });
}

std::vector<RankingRoleData> RankingConfigMgr::GetRankingListName() const
{
    std::vector<RankingRoleData> list;
    RandomNameInfoMgr& names = RandomNameInfoMgr::Instance();
    for (const auto& band : _rankingConfigs) {
        const int top = band->upSection > band->downSection ? band->upSection : kOpenTop;
        for (int i = 0; i < band->count; ++i) {
            PlayerNameCountry name = names.GetRandomNameExit();
            RankingRoleData rival;
            rival.name = std::move(name.playerName);
            rival.country = static_cast<int>(name.countryName);
            rival.num = static_cast<float>(RandomBetween(band->downSection, top));
            rival.isPlayer = false;
            list.push_back(std::move(rival));
        }
    }
    return list;
}

int RankingConfigMgr::GetRefreshExpNum() const
{
    if (_freshConfigs.empty()) {
        engine::Log::Error("The ranking refresh table has no row: no rival climbs.");
        return 0;
    }
    const RankingFreshConfig& fresh = *_freshConfigs.front();
    const std::vector<int> weights = ParseIntegers(fresh.lvWeight, "lvWeight");
    const std::vector<int> counts = ParseIntegers(fresh.lvNum, "lvNum");
    int64_t total = 0;
    for (int w : weights) {
        total += w;
    }
    const int64_t r = WeightedDraw::Below(total);
    size_t chosen = 0;
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (r < running) {
            chosen = i;
            break;
        }
    }
    if (chosen >= counts.size()) {
        engine::Log::Error("The ranking refresh row's lvNum '" + fresh.lvNum + "' has fewer entries than its weights.");
        return 0;
    }
    return counts[chosen];
}

std::vector<size_t> RankingConfigMgr::Candidates(const std::vector<RankingRoleData>& lvList, const RankingConfig& band)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < lvList.size(); ++i) {
        const RankingRoleData& row = lvList[i];
        if (!row.isPlayer && static_cast<float>(band.downSection) <= row.num &&
            row.num < static_cast<float>(band.upSection)) {
            found.push_back(i);
        }
    }
    return found;
}

void RankingConfigMgr::RefreshLvList(std::vector<RankingRoleData>& lvList) const
{
    const int climbs = GetRefreshExpNum();
    if (climbs >= 1 && !_rankingConfigs.empty()) {
        const RankingConfig& last = *_rankingConfigs.back();
        // A last band that is open upwards sets no cap; taking its top as the cap would pull rivals down.
        const float cap = static_cast<float>(last.upSection > last.downSection ? last.upSection : kOpenTop);
        int64_t totalWeight = 0;
        for (const auto& band : _rankingConfigs) {
            totalWeight += band->weight;
        }
        const auto anyReachable = [&] {
            return std::any_of(_rankingConfigs.begin(), _rankingConfigs.end(), [&](const auto& band) {
                return band->weight > 0 && !Candidates(lvList, *band).empty();
            });
        };
        int done = 0;
        int misses = 0;
        while (done < climbs) {
            if (!anyReachable() || misses >= kMaxMissesPerClimb) {
                engine::Log::Warning("No band of positive weight holds a rival: " + std::to_string(climbs - done) +
                                     " of " + std::to_string(climbs) + " climbs of the ranking refresh are left out.");
                break;
            }
            const int64_t r = WeightedDraw::Below(totalWeight);
            const RankingConfig* band = nullptr;
            int64_t running = 0;
            for (const auto& row : _rankingConfigs) {
                running += row->weight;
                if (running > r) {
                    band = row.get();
                    break;
                }
            }
            const std::vector<size_t> candidates = band != nullptr ? Candidates(lvList, *band) : std::vector<size_t>();
            if (candidates.empty()) {
                ++misses;
                continue;
            }
            const std::vector<int> range = ParseIntegers(band->refreshNum, "refreshNum");
            const int low = range.empty() ? 0 : range[0];
            const int high = range.size() > 1 ? range[1] : low;
            const int gain = RandomBetween(low, high);
            const RankingRoleData& picked =
                lvList[candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]];
            const std::string name = picked.name;
            for (RankingRoleData& row : lvList) {
                if (row.name == name) {
                    row.num = std::min(row.num + static_cast<float>(gain), cap);
                    break;
                }
            }
            ++done;
            misses = 0;
        }
    }
    std::stable_sort(lvList.begin(), lvList.end(),
                     [](const RankingRoleData& a, const RankingRoleData& b) { return a.num > b.num; });
}

} // namespace Tarnwood
