#include "engine/device/Haptics.h"

#include <gtest/gtest.h>

TEST(HapticsTest, TheDesktopServiceRecordsWhatWasAsked)
{
    auto haptics = std::make_shared<engine::DesktopHaptics>();
    engine::Haptics::Install(haptics);
    auto device = engine::Haptics::Get();
    device->Vibrate(30, 120);
    device->Vibrate(30, 999);
    device->Vibrate(30, -7);
    device->Vibrate(0, 120);
    device->Vibrate(30, 0);
    device->VibrateDefault();
    device->Play(engine::HapticPattern::HeavyImpact);

    using Kind = engine::HapticRequest::Kind;
    const auto requests = haptics->Requests();
    ASSERT_EQ(requests.size(), 5u) << "zero length or amplitude asks for nothing";
    EXPECT_EQ(requests[0].kind, Kind::Timed);
    EXPECT_EQ(requests[0].milliseconds, 30);
    EXPECT_EQ(requests[0].amplitude, 120);
    EXPECT_EQ(requests[1].amplitude, 255);
    EXPECT_EQ(requests[2].amplitude, engine::Haptics::kDefaultAmplitude);
    EXPECT_EQ(requests[3].kind, Kind::Default);
    EXPECT_EQ(requests[4].kind, Kind::Pattern);
    EXPECT_EQ(requests[4].pattern, engine::HapticPattern::HeavyImpact);
    EXPECT_EQ(engine::HapticPatternName(requests[4].pattern), "HeavyImpact");

    for (auto pattern :
         {engine::HapticPattern::Selection, engine::HapticPattern::Success, engine::HapticPattern::Warning,
          engine::HapticPattern::Failure, engine::HapticPattern::LightImpact, engine::HapticPattern::MediumImpact,
          engine::HapticPattern::HeavyImpact}) {
        const auto& wave = engine::Haptics::Waveform(pattern);
        ASSERT_EQ(wave.timings.size(), wave.amplitudes.size()) << engine::HapticPatternName(pattern);
        for (size_t i = 0; i < wave.timings.size(); ++i) {
            EXPECT_GE(wave.timings[i], 0);
            EXPECT_GE(wave.amplitudes[i], 0);
            EXPECT_LE(wave.amplitudes[i], 255);
        }
    }
    engine::Haptics::Install(nullptr);
}

TEST(HapticsTest, TheDesktopServiceKeepsOnlyTheLatestRequests)
{
    engine::DesktopHaptics haptics;
    const int asked = static_cast<int>(engine::DesktopHaptics::kKeptRequests) + 40;
    for (int i = 1; i <= asked; ++i) {
        haptics.Vibrate(i, 100); // one a shot, over a long session
    }
    const auto requests = haptics.Requests();
    ASSERT_EQ(requests.size(), engine::DesktopHaptics::kKeptRequests);
    EXPECT_EQ(requests.front().milliseconds, 41) << "the oldest go first";
    EXPECT_EQ(requests.back().milliseconds, asked);
}
