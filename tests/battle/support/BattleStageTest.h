#pragma once

// Shared set-up of the player and weapon tests: a runtime over the build's assets (the real rig, player, weapon,
// bullet and crosshair templates and controllers), the null renderer and audio, the game's tables and a fresh player
// record, the camera rig and the UI canvas, and a small test stage laid out by each test: ground and walls on "Env",
// path nodes, and targets on "DieEnemy". Frames feed scripted touches through the engine's input, so the player's
// own touch reader routes them as in the game.

#include "battle/player/PlayerTypes.h"
#include "engine/base/Log.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine

namespace Tarnwood {
class PlayerCharacterController;
class PlayerPathNode;
class Weapon;
} // namespace Tarnwood

namespace battletest {

/// Counts the starts of the sounds the audio controller's pooled 2D sources play, by clip name.
class SoundProbe
{
public:
    /// Looks at the sources after a frame.
    void Sample();
    /// Starts of a clip since the probe began (or was cleared).
    int Count(const std::string& clipName) const;
    /// Forgets the counts.
    void Clear() { starts_.clear(); }

private:
    struct Seen
    {
        bool playing = false;
        float time = 0.0f;
        std::string clip;
    };
    std::vector<Seen> seen_;
    std::map<std::string, int> starts_;
};

class BattleStageTest : public ::testing::Test
{
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override;
    void TearDown() override;
    /// Whether SetUp reads the tables and the player record itself (a test that runs the launch says no).
    virtual bool ReadsTables() const { return true; }
    /// Reads the tables and the player record as the launch does.
    void ReadTables();

    // --- the stage ---

    /// Ground and walls on "Env", the current stage id and type in the battle model, and the player's health.
    void MakeStage(int stageId = 1, float health = 100.0f);
    /// A path node; `yaw` is its facing in degrees.
    Tarnwood::PlayerPathNode* AddNode(int level, int index, Tarnwood::ArriveActionType action,
                                      const engine::Vector3& position, float yaw = 0.0f,
                                      std::vector<int> additional = {});
    /// A box collider of `size` at `position` on a layer ("DieEnemy", "Env", ...).
    engine::GameObject* AddBox(const std::string& name, const std::string& layer, const engine::Vector3& position,
                               const engine::Vector3& size);
    /// Equips `weaponId` in the slot of its type (the player owns it then).
    void Equip(int weaponId);
    /// The battle's start as the battle procedure makes it: InitPlayer, then StartBehavior.
    Tarnwood::PlayerCharacterController* StartBattle();
    /// Frames until the character stands at its first stop with the wave started (at most `seconds`).
    bool WaitForWave(float seconds = 3.0f);

    // --- time and touches ---

    /// One frame (touches fed by `feed` first).
    void Frame(const std::function<void()>& feed = nullptr, float dt = kDt);
    /// Frames covering `seconds`.
    void Run(float seconds, float dt = kDt);
    /// Frames until `done` holds (at most `seconds`); answers whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    /// A finger goes down / moves / lifts at screen pixels (from the bottom left), on the next frame.
    void Press(const engine::Vector2& at);
    void Move(const engine::Vector2& to);
    void Lift(const engine::Vector2& at);
    /// A drag of `offset` pixels in `steps` frames from the screen's centre, lifted at the end.
    void Drag(const engine::Vector2& offset, int steps);

    // --- the battle ---

    Tarnwood::PlayerCharacterController* Player() const;
    Tarnwood::Weapon* GunOf(Tarnwood::PlayerCharacterController* player) const;
    /// Events raised since SetUp (or Take), by name.
    std::vector<std::string> TakeEvents();
    int EventCount(const std::string& name) const;

    /// The screen's centre.
    static engine::Vector2 Centre();

    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::filesystem::path dataDir_;
    SoundProbe sounds_;
    std::vector<std::string> events_;
};

} // namespace battletest
