#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

/// The named haptic patterns.
enum class HapticPattern
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

/// Name of a pattern as text ("Selection", "LightImpact", ...).
std::string_view HapticPatternName(HapticPattern pattern);

/// A vibration as on/off segments: durations in milliseconds, starting with an off segment, and an
/// amplitude (1 to 255; 0 for off segments) for each.
struct HapticWaveform
{
    std::vector<int64_t> timings;
    std::vector<int> amplitudes;
};

/// One vibration asked of the device.
struct HapticRequest
{
    enum class Kind
    {
        /// A timed vibration of `milliseconds` at `amplitude`.
        Timed,
        /// The device's default vibration.
        Default,
        /// A named pattern.
        Pattern,
    };
    Kind kind = Kind::Default;
    int64_t milliseconds = 0;
    int amplitude = 0;
    HapticPattern pattern = HapticPattern::Selection;
};

/// The device's vibration.
class Haptics
{
public:
    /// Amplitude meaning "the device's own strength".
    static constexpr int kDefaultAmplitude = -1;
    /// Length of the default vibration in milliseconds.
    static constexpr int64_t kDefaultMilliseconds = 400;

    virtual ~Haptics() = default;

    /// The installed service (the desktop one unless another was installed).
    static std::shared_ptr<Haptics> Get();
    /// Installs the service Get answers; null restores a fresh desktop service.
    static void Install(std::shared_ptr<Haptics> service);
    /// The on/off segments a pattern plays.
    static const HapticWaveform& Waveform(HapticPattern pattern);

    /// Vibrates for `milliseconds` at `amplitude` (1 to 255, or kDefaultAmplitude): above 255 counts as 255,
    /// any negative value as kDefaultAmplitude. A length or an amplitude of zero (or a negative length) asks for
    /// nothing.
    virtual void Vibrate(int64_t milliseconds, int amplitude) = 0;
    /// The device's default vibration.
    virtual void VibrateDefault() = 0;
    /// Plays a named pattern.
    virtual void Play(HapticPattern pattern) = 0;
};

/// The desktop service: records what was asked, in order, the latest kKeptRequests of it (a long session asks
/// on every shot).
class DesktopHaptics : public Haptics
{
public:
    static constexpr size_t kKeptRequests = 256;

    void Vibrate(int64_t milliseconds, int amplitude) override;
    void VibrateDefault() override;
    void Play(HapticPattern pattern) override;

    /// What was asked, oldest first: the latest kKeptRequests.
    std::vector<HapticRequest> Requests() const;
    /// Forgets the recorded requests.
    void ClearRequests();

private:
    void Record(const HapticRequest& request);

    mutable std::mutex mutex_;
    std::deque<HapticRequest> requests_;
};

} // namespace engine
