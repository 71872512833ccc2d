#pragma once

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

/// One object of the scene being written: a transform with, optionally, a primitive mesh, a box collider and
/// children. Positions and rotations are local to the parent.
struct SceneObject
{
    std::string name;
    std::string layer; ///< empty: the default layer
    Vector3 position = Vector3::zero;
    Vector3 euler = Vector3::zero; ///< degrees, applied Z, X, then Y as the engine does
    Vector3 scale = Vector3::one;
    std::string mesh;     ///< primitive name ("Cube", "Cylinder"...), empty for none
    std::string material; ///< asset path of its material
    bool collider = false;
    Vector3 colliderCenter = Vector3::zero;
    Vector3 colliderSize = Vector3::one;
    std::vector<SceneObject> children;

    /// The child named `name`, creating it at the origin when missing.
    SceneObject& Child(const std::string& childName);
};

/// A solid piece of scenery as the checks see it: an oriented box in world space.
struct Solid
{
    std::string object;  ///< scene path of the object, for messages ("Scenery/House_2/Body")
    std::string element; ///< name of the scenery element it belongs to
    Vector3 center;
    Vector3 half;
    Quaternion rotation = Quaternion::identity;
    bool sight = true; ///< hides what lies behind it (it has a collider)
    bool walk = true;  ///< walkers and the player cannot pass through it
};

/// A material drawn with a repeating texture whose tiling the tool works out from the size of each surface.
struct TiledMaterial
{
    std::string name;
    std::string shader = "Lit";
    std::string color = "#FFFFFF";
    std::string texture;
    Vector2 tile = Vector2(1, 1); ///< metres covered by one repeat of the texture (across, up or along)
    float gloss = 0.1f;
    bool top = false; ///< tiled over the top face (ground, roads) rather than the sides (facades)
};

/// A copy of a tiled material for one size of surface.
struct MaterialVariant
{
    std::string path; ///< asset path of the written material ("Materials/Levels/Battle_X/Plaster_3x2")
    const TiledMaterial* base = nullptr;
    Vector2 repeat;
};

enum class StageType
{
    Normal,
    Snipe,
    Defense,
    Boss,
    Copter,
};

/// What the player does on reaching a node of its path.
enum class NodeAction
{
    Stop, ///< turns to the node's facing and fights the next wave
    Turn, ///< runs straight on (the run turns here)
    Jump, ///< runs straight on, leaping (a low obstacle or a drop)
    Wait, ///< waits for a piece of scenery to move out of the way, then runs on
};

struct PathNode
{
    NodeAction action = NodeAction::Stop;
    Vector3 position;
    std::optional<float> yaw; ///< facing of a stop; worked out from its waves when not given
    // A wait node's scenery action.
    std::string moveElement; ///< the scenery element that moves
    std::string moveObject;  ///< its scene path
    Vector3 moveTo;          ///< where its origin goes
    float moveTime = 1.0f;
    std::string where; ///< "file: stages[3].path[1]" for messages
};

/// A point of an enemy's walk; a jump point drops the walker to its landing.
struct WalkPoint
{
    Vector3 position;
    bool jump = false;
    Vector3 land;
};

/// Where enemies appear and the way they walk: the last point of the walk is where they attack.
struct Lane
{
    std::string name;
    Vector3 from;
    bool climb = false; ///< the enemies climb up before they walk
    std::vector<WalkPoint> walk;
    std::string where;

    /// Where an enemy of this lane ends up: the last point of its walk, or where it appears.
    Vector3 AttackSpot() const { return walk.empty() ? from : walk.back().position; }
};

/// One spawn node: a lane, the enemies it sends and when.
struct Spawn
{
    Lane lane;
    int enemy = 1;               ///< enemy row; 0 picks at random
    std::vector<int> randomFrom; ///< rows to pick from when `enemy` is 0 (empty: any row marked for random picks)
    int count = 1;
    float delay = 0.0f;
    float interval = -1.0f;
    bool placed = false; ///< stands in the scene from the start and waits for its wave
    std::string where;
};

struct Wave
{
    std::vector<Spawn> spawns;
    std::string where;
};

struct Survivor
{
    Vector3 from;
    std::vector<Vector3> path;
    float yaw = 0.0f; ///< facing at the end of the path
    std::string where;
};

struct Boss
{
    Vector3 position;
    std::optional<float> yaw; ///< facing; toward the stage's last stop when not given
    std::string where;
};

/// Where the helicopter's seat is at one point of its flight, and which way it faces there.
struct SeatPose
{
    Vector3 position;
    float yaw = 0.0f; ///< degrees about up
};

struct Copter
{
    std::vector<Vector3> track;
    float speed = 1.0f;
    float side = 90.0f; ///< the player's facing relative to the direction of flight, degrees
    float look = 0.0f;  ///< how far the seat looks down from level, degrees; worked out from where the waves attack
    std::string where;

    /// The seat along the track: a pose every `step` metres or less along each straight leg between two track
    /// points, both ends included; a point where two legs meet comes once with each leg's facing.
    std::vector<SeatPose> Seats(float step) const;
};

struct Stage
{
    int id = 0;
    std::vector<int> also; ///< further stage ids that play this layout
    StageType type = StageType::Normal;
    std::vector<PathNode> path;
    std::vector<Wave> waves;
    std::optional<Survivor> survivor;
    std::optional<Boss> boss;
    std::optional<Copter> copter;
    std::string where;

    /// The group object's name: "Stage_7", or "Stage_1+2001" when other stages play it too.
    std::string GroupName() const;
    /// Indices into `path` of the stop nodes.
    std::vector<std::size_t> Stops() const;
    /// Index into `path` of the stop where wave `wave` is fought (the last stop takes the waves beyond it).
    std::size_t StopOfWave(std::size_t wave) const;
};

struct Explosive
{
    std::string kit;
    Vector3 position;
    float yaw = 0.0f;
    std::vector<int> stages;
    int wave = 0;
    float radius = 3.0f;
    float damage = 50.0f;
    float force = 50.0f;
    std::string where;
};

struct Look
{
    std::string sky;
    float skyRadius = 150.0f;
    Vector3 skyCenter = Vector3::zero;
    Vector3 sunEuler = Vector3(45, -30, 0);
    std::string sunColor = "#FFF4E6";
    float sunIntensity = 1.0f;
    std::string ambient = "#66759C";
};

/// A layout read and expanded: the scenery as scene objects and solids, and the stages.
struct Level
{
    std::string scene;
    std::string file; ///< the layout file as named in messages
    Look look;
    std::vector<SceneObject> scenery; ///< children of the "Scenery" root
    std::vector<SceneObject> props;   ///< children of the "Props" root (explosives)
    std::vector<Solid> solids;
    std::vector<Explosive> explosives;
    std::vector<Stage> stages;
    std::vector<MaterialVariant> materials;
    std::vector<std::unique_ptr<TiledMaterial>> tiled; ///< what the variants copy
    std::vector<std::filesystem::path> dependencies;   ///< the layout and every file it includes

    /// Every stage id the layout serves, own and additional.
    std::vector<int> StageIds() const;
};

/// The facing (degrees about up) that looks from `from` toward `to` across the ground.
float YawToward(const Vector3& from, const Vector3& to);
/// The unit ground direction of a facing.
Vector3 YawDirection(float yaw);
/// How far below level `to` lies seen from `from`, degrees (negative above).
float PitchBelow(const Vector3& from, const Vector3& to);

} // namespace levelgen
