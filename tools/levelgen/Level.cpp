#include "tools/levelgen/Level.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levelgen {

SceneObject& SceneObject::Child(const std::string& childName)
{
    for (SceneObject& child : children) {
        if (child.name == childName) {
            return child;
        }
    }
    SceneObject& added = children.emplace_back();
    added.name = childName;
    return added;
}

std::string Stage::GroupName() const
{
    std::string name = "Stage_" + std::to_string(id);
    for (int other : also) {
        name.push_back('+');
        name.append(std::to_string(other));
    }
    return name;
}

std::vector<std::size_t> Stage::Stops() const
{
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i].action == NodeAction::Stop) {
            stops.push_back(i);
        }
    }
    return stops;
}

std::size_t Stage::StopOfWave(std::size_t wave) const
{
    const std::vector<std::size_t> stops = Stops();
    if (stops.empty()) {
        return 0;
    }
    return stops[std::min(wave, stops.size() - 1)];
}

std::vector<SeatPose> Copter::Seats(float step) const
{
    std::vector<SeatPose> seats;
    for (std::size_t i = 0; i + 1 < track.size(); ++i) {
        const Vector3& a = track[i];
        const Vector3& b = track[i + 1];
        const float yaw = YawToward(a, b) + side;
        const int steps = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / step)));
        for (int k = 0; k <= steps; ++k) {
            seats.push_back({Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)), yaw});
        }
    }
    return seats;
}

std::vector<int> Level::StageIds() const
{
    std::set<int> ids;
    for (const Stage& stage : stages) {
        ids.insert(stage.id);
        ids.insert(stage.also.begin(), stage.also.end());
    }
    return {ids.begin(), ids.end()};
}

float YawToward(const Vector3& from, const Vector3& to)
{
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    if (std::abs(dx) < 1e-6f && std::abs(dz) < 1e-6f) {
        return 0.0f;
    }
    return std::atan2(dx, dz) * 57.29578f;
}

Vector3 YawDirection(float yaw)
{
    const float a = yaw / 57.29578f;
    return Vector3(std::sin(a), 0.0f, std::cos(a));
}

float PitchBelow(const Vector3& from, const Vector3& to)
{
    const float across = Vector3::Distance(Vector3(from.x, 0, from.z), Vector3(to.x, 0, to.z));
    return std::atan2(from.y - to.y, across) * 57.29578f;
}

} // namespace levelgen
