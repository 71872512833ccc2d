#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class RectTransform;
class TmpText;
} // namespace engine
namespace Tarnwood {
class UIFxFingerClick;
}

/// The reward-collection demo (scene "Scenes/CoinFlightDemo"): coins burst out of a reward cell and fly into the
/// money counter, which counts the reward in and shows it as a floating text, while a finger points at the claim
/// button. It plays when it starts and again every `replayInterval` seconds.
class CoinFlightDemo : public engine::Behaviour
{
public:
    /// The money counter's icon, where the coins land.
    engine::Ref<engine::RectTransform> moneyCounter;
    /// The gems counter's icon.
    engine::Ref<engine::RectTransform> goldCounter;
    /// The reward cell's icon, where the coins start.
    engine::Ref<engine::RectTransform> rewardIcon;
    /// The button the finger points at.
    engine::Ref<engine::RectTransform> claimButton;
    /// The money counter's number.
    engine::Ref<engine::TmpText> moneyText;
    /// Money on the counter before the first reward.
    int64_t balance = 12500;
    /// Money of one reward.
    int64_t amount = 1500;
    /// Seconds between two plays (0: once).
    float replayInterval = 3.0f;

    /// Tells the effects where the counters are and plays.
    void Start() override;
    /// One reward: the coins, the finger, and the counter counting it in.
    void Play();

    ENGINE_FIELDS_DERIVED(CoinFlightDemo, engine::Behaviour, moneyCounter, goldCounter, rewardIcon, claimButton,
                          moneyText, balance, amount, replayInterval)

private:
    void ShowBalance();

    engine::Ref<Tarnwood::UIFxFingerClick> _finger;
};
