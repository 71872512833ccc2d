#include "engine/device/Haptics.h"

#include <algorithm>

namespace engine {

namespace {

struct ServiceState
{
    std::mutex mutex;
    std::shared_ptr<Haptics> service;
};

ServiceState& Service()
{
    static ServiceState state;
    return state;
}

} // namespace

std::string_view HapticPatternName(HapticPattern pattern)
{
    switch (pattern) {
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    }
    return "Selection";
}

std::shared_ptr<Haptics> Haptics::Get()
{
    auto& state = Service();
    std::lock_guard lock(state.mutex);
    if (!state.service) {
        state.service = std::make_shared<DesktopHaptics>();
    }
    return state.service;
}

void Haptics::Install(std::shared_ptr<Haptics> service)
{
    auto& state = Service();
    std::lock_guard lock(state.mutex);
    state.service = std::move(service);
}

const HapticWaveform& Haptics::Waveform(HapticPattern pattern)
{
    // Short, distinct shapes: one tick for selection and impacts (stronger as they get heavier), two rising
    // taps for success, two even taps for a warning, three falling taps for a failure.
    static const HapticWaveform kSelection{{0, 8}, {0, 80}};
    static const HapticWaveform kSuccess{{0, 20, 80, 30}, {0, 120, 0, 255}};
    static const HapticWaveform kWarning{{0, 30, 100, 30}, {0, 200, 0, 200}};
    static const HapticWaveform kFailure{{0, 40, 80, 40, 80, 60}, {0, 255, 0, 180, 0, 120}};
    static const HapticWaveform kLight{{0, 15}, {0, 90}};
    static const HapticWaveform kMedium{{0, 25}, {0, 170}};
    static const HapticWaveform kHeavy{{0, 35}, {0, 255}};
    switch (pattern) {
    case HapticPattern::Selection:
        return kSelection;
    case HapticPattern::Success:
        return kSuccess;
    case HapticPattern::Warning:
        return kWarning;
    case HapticPattern::Failure:
        return kFailure;
    case HapticPattern::LightImpact:
        return kLight;
    case HapticPattern::MediumImpact:
        return kMedium;
    case HapticPattern::HeavyImpact:
        return kHeavy;
    }
    return kSelection;
}

void DesktopHaptics::Vibrate(int64_t milliseconds, int amplitude)
{
    if (milliseconds <= 0 || amplitude == 0) {
        return;
    }
    amplitude = amplitude < 0 ? kDefaultAmplitude : std::min(amplitude, 255);
    Record({HapticRequest::Kind::Timed, milliseconds, amplitude, HapticPattern::Selection});
}

void DesktopHaptics::VibrateDefault()
{
    Record({HapticRequest::Kind::Default, kDefaultMilliseconds, kDefaultAmplitude, HapticPattern::Selection});
}

void DesktopHaptics::Play(HapticPattern pattern)
{
    Record({HapticRequest::Kind::Pattern, 0, 0, pattern});
}

void DesktopHaptics::Record(const HapticRequest& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (requests_.size() > kKeptRequests) {
        requests_.pop_front();
    }
}

std::vector<HapticRequest> DesktopHaptics::Requests() const
{
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

void DesktopHaptics::ClearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

} // namespace engine
