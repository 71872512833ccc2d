/*
 * Builds one JSON tree from a Level and prints it as a scene, then prints one small JSON text for
 * each material variant. WriteLevel makes a Writer, whose Scene() adds the light, render settings,
 * sky, scenery, props and stages as root objects, in that order. The stage methods write the
 * anchors in any case and add the battle's behaviours to them where the options ask for it.
 * Behaviours point at other objects by paths of names joined with slashes, so a name given to an
 * object and the path that refers to it must change together.
 */
#include "tools/levelgen/SceneWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace levelgen {

using Json = nlohmann::ordered_json;

namespace {

// The battle's behaviours as the type registry names them.
constexpr const char* kPathNode = "Tarnwood.PlayerPathNode";
// Goes on a Wait anchor beside its path node, and names the object to move, the place it ends at
// and the time it takes.
constexpr const char* kSimpleMove = "Tarnwood.EnvAction_SimpleMove";
constexpr const char* kCreateNode = "Tarnwood.EnemyCreateNode";
constexpr const char* kEnemyPathNode = "Tarnwood.EnemyPathNode";
constexpr const char* kExplosive = "Tarnwood.Explosive";
constexpr const char* kHelicopter = "Tarnwood.Helicopter";
constexpr const char* kBossCreater = "Tarnwood.BossCreater";
constexpr const char* kSurvivorCreater = "Tarnwood.SurvivorNpcCreater";

// Rounds to three decimals after widening to double, so 0.1f is printed as 0.1 and not with the
// float's extra digits. A tiny negative such as -0.0004 rounds to minus zero, which the return
// line turns into plain zero.
double Round(float v)
{
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

Json Vec(const Vector3& v)
{
    return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// The path starts at a root object's name, as in the stage methods, which build it from the
// stage's group name downwards.
Json Ref(const std::string& path)
{
    return Json{{"ref", path}};
}

// Used where a field wants a component on the object, as the helicopter's track and dolly do, and
// not the object itself.
Json ComponentRef(const std::string& path, const std::string& component)
{
    return Json{{"ref", path}, {"component", component}};
}

// Leaves out "fields" when there are none, so a box collider of default centre and size is written
// as its type alone.
Json Component(const std::string& type, Json fields = Json::object())
{
    Json c{{"type", type}};
    if (!fields.empty()) {
        c["fields"] = std::move(fields);
    }
    return c;
}

// Writes just the parts that differ from the identity, so the result may be an empty object;
// ObjectJson and Anchor test for that and then leave "transform" out altogether.
Json Transform(const Vector3& position, const Vector3& euler, const Vector3& scale)
{
    Json t = Json::object();
    if (position != Vector3::zero) {
        t["position"] = Vec(position);
    }
    if (euler != Vector3::zero) {
        t["rotation"] = Vec(euler);
    }
    if (scale != Vector3::one) {
        // A uniform scale becomes one number: (2, 2, 2) is written as 2.0, while (2, 1, 2) stays
        // an array of three.
        if (scale.x == scale.y && scale.y == scale.z) {
            t["scale"] = Round(scale.x);
        } else {
            t["scale"] = Vec(scale);
        }
    }
    return t;
}

/// A plain scene object: name, layer, transform, mesh and collider, children.
Json ObjectJson(const SceneObject& o)
{
    Json j{{"name", o.name}};
    if (!o.layer.empty()) {
        j["layer"] = o.layer;
    }
    Json t = Transform(o.position, o.euler, o.scale);
    if (!t.empty()) {
        j["transform"] = std::move(t);
    }
    Json components = Json::array();
    // The material is read only along with a mesh: an object without one gets neither filter nor
    // renderer and serves as a group or a bare collider.
    if (!o.mesh.empty()) {
        components.push_back(Component("engine.MeshFilter", {{"mesh", {{"asset", "Meshes/" + o.mesh}}}}));
        // The braces nest to an array holding one object, [{"asset": ...}], because the renderer's
        // field is a list of materials even when there is one. Dropping a pair changes the JSON's
        // shape without a compile error.
        components.push_back(Component("engine.MeshRenderer", {{"materials", Json::array({{{"asset", o.material}}})}}));
    }
    if (o.collider) {
        Json fields = Json::object();
        if (o.colliderCenter != Vector3::zero) {
            fields["center"] = Vec(o.colliderCenter);
        }
        if (o.colliderSize != Vector3::one) {
            fields["size"] = Vec(o.colliderSize);
        }
        components.push_back(Component("engine.BoxCollider", std::move(fields)));
    }
    if (!components.empty()) {
        j["components"] = std::move(components);
    }
    // Children are written by recursion, in their given order, with transforms relative to this
    // object.
    if (!o.children.empty()) {
        Json children = Json::array();
        for (const SceneObject& child : o.children) {
            children.push_back(ObjectJson(child));
        }
        j["children"] = std::move(children);
    }
    return j;
}

/// An anchor: a named transform, with behaviours and children added by the caller.
Json Anchor(const std::string& name, const Vector3& position, const Vector3& euler)
{
    Json j{{"name", name}};
    Json t = Transform(position, euler, Vector3::one);
    if (!t.empty()) {
        j["transform"] = std::move(t);
    }
    return j;
}

// The same for an anchor that turns about the vertical axis only, yaw in degrees.
Json Anchor(const std::string& name, const Vector3& position, float yaw = 0.0f)
{
    return Anchor(name, position, Vector3(0, yaw, 0));
}

// Makes the "children" array on first use, so an object without children has no such key.
// SceneText looks for the key to choose how it lays the object out.
void AddChild(Json& parent, Json child)
{
    if (!parent.contains("children")) {
        parent["children"] = Json::array();
    }
    parent["children"].push_back(std::move(child));
}

// Appends, so behaviours keep the order of the calls: a prop's explosive comes after its mesh and
// collider, and a Wait anchor's move comes after its path node.
void AddBehaviour(Json& object, Json component)
{
    if (!object.contains("components")) {
        object["components"] = Json::array();
    }
    object["components"].push_back(std::move(component));
}

/// `world` seen from an anchor at `origin` turned by `yaw`.
Vector3 LocalTo(const Vector3& origin, float yaw, const Vector3& world)
{
    // The offset is turned back by the anchor's yaw. With the origin at (10, 0, 0) and a yaw of
    // 90, the world point (15, 0, 0) becomes (0, 0, 5), five metres straight ahead. This assumes
    // that the anchor has scale one and that no parent moves or turns it, which holds for the
    // spawn and survivor anchors.
    return Quaternion::Inverse(Quaternion::Euler(0, yaw, 0)) * (world - origin);
}

// The battle's word for what the player does on arriving at a node. It differs from the object's
// name below: a Stop is "Prepare" and a Turn is "None".
const char* ActionName(NodeAction action)
{
    switch (action) {
    case NodeAction::Stop:
        return "Prepare";
    case NodeAction::Turn:
        return "None";
    case NodeAction::Jump:
        return "Jump";
    case NodeAction::Wait:
        return "WaitEnvAction";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can still warn when a new action is not handled.
    return "None";
}

// The first half of a path node's object name; StageJson adds the number. The level viewer finds
// stops by the prefix "Stop_", so a new word here has to be matched there.
const char* NodeName(NodeAction action)
{
    switch (action) {
    case NodeAction::Stop:
        return "Stop";
    case NodeAction::Turn:
        return "Turn";
    case NodeAction::Jump:
        return "Jump";
    case NodeAction::Wait:
        return "Wait";
    }
    return "Node";
}

// Turns one level into the scene's JSON; the private methods each return a finished object, and
// the caller hangs it in the tree.
class Writer
{
public:
    Writer(const Level& level, const WriteOptions& options) : level_(level), options_(options) {}

    Json Scene()
    {
        Json objects = Json::array();
        const Look& look = level_.look;
        Json sun = Anchor("Sun", Vector3::zero);
        sun["transform"] = Transform(Vector3(0, 30, 0), look.sunEuler, Vector3::one);
        AddBehaviour(sun, Component("engine.Light", {{"type", "Directional"},
                                                     {"color", look.sunColor},
                                                     {"intensity", Round(look.sunIntensity)}}));
        objects.push_back(std::move(sun));
        Json settings{{"name", "Render Settings"}};
        AddBehaviour(settings, Component("engine.RenderSettings", {{"ambientLight", look.ambient}}));
        objects.push_back(std::move(settings));
        SceneObject sky;
        sky.name = "Sky";
        sky.position = look.skyCenter;
        // The scale is the diameter: a radius of 200 gives 400, right for a sphere mesh that is
        // one unit across.
        sky.scale = Vector3::one * (look.skyRadius * 2.0f);
        sky.mesh = "Sphere";
        sky.material = look.sky;
        objects.push_back(ObjectJson(sky));

        // The layer is written on the group alone; each piece of scenery names its own layer, or
        // none, through ObjectJson. The empty array is set at once, so the key exists even for a
        // level without scenery.
        Json scenery{{"name", "Scenery"}, {"layer", "Env"}, {"children", Json::array()}};
        for (const SceneObject& o : level_.scenery) {
            scenery["children"].push_back(ObjectJson(o));
        }
        objects.push_back(std::move(scenery));
        if (!level_.props.empty()) {
            Json props{{"name", "Props"}, {"children", Json::array()}};
            // Props and explosives are parallel lists: entry i of one belongs to entry i of the
            // other, so there must be at least as many explosives as props.
            for (std::size_t i = 0; i < level_.props.size(); ++i) {
                Json prop = ObjectJson(level_.props[i]);
                const Explosive& e = level_.explosives[i];
                // The prop itself is written either way, with its mesh and collider; only the
                // explosive behaviour depends on whether one of its stages is played.
                if (AnyPlayed(e.stages)) {
                    AddBehaviour(prop, Component(kExplosive, {{"StageIdArray", e.stages},
                                                              {"WaveIndex", e.wave},
                                                              {"ExplosionRadius", Round(e.radius)},
                                                              {"Damage", Round(e.damage)},
                                                              {"Force", Round(e.force)}}));
                }
                props["children"].push_back(std::move(prop));
            }
            objects.push_back(std::move(props));
        }
        // Stages are root objects with no transform of their own, so positions directly below them
        // are world positions and paths begin with the group name.
        for (const Stage& stage : level_.stages) {
            objects.push_back(StageJson(stage));
        }
        return Json{{"objects", std::move(objects)}};
    }

private:
    // Whether the stage's path and spawn anchors get their behaviours.
    bool Played(const Stage& stage) const
    {
        // The general switch wins over the list. The answer given here also decides the survivor,
        // boss and helicopter behaviours.
        if (options_.battleComponents) {
            return true;
        }
        const std::vector<int>& ids = options_.playedStages;
        // Looks up the stage's own id; the further ids in its `also` list do not make it played.
        return std::find(ids.begin(), ids.end(), stage.id) != ids.end();
    }

    // Whether one of these stages is played.
    bool AnyPlayed(const std::vector<int>& stages) const
    {
        // With the general switch on, even an empty list of stages gives true; without it, an
        // empty list gives false.
        if (options_.battleComponents) {
            return true;
        }
        const std::vector<int>& ids = options_.playedStages;
        return std::any_of(stages.begin(), stages.end(),
                           [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    }

    // Adds the path nodes first, then the waves, then the survivor, boss and helicopter where the
    // stage has them. The group name is passed down as the start of the paths, since a child's
    // JSON knows nothing of its parents.
    Json StageJson(const Stage& stage)
    {
        const std::string group = stage.GroupName();
        Json root{{"name", group}};
        // Names are numbered separately for each action, while "Index" counts along the whole
        // path. A path of Stop, Turn, Stop gives Stop_0, Turn_0 and Stop_1 with the indices 0, 1
        // and 2.
        std::map<NodeAction, int> counters;
        for (std::size_t i = 0; i < stage.path.size(); ++i) {
            const PathNode& node = stage.path[i];
            const std::string name = std::string(NodeName(node.action)) + "_" + std::to_string(counters[node.action]++);
            Json anchor = Anchor(name, node.position, node.yaw.value_or(0.0f));
            if (node.action == NodeAction::Wait) {
                AddChild(anchor, Anchor("EndPos", node.moveTo - node.position));
            }
            if (Played(stage)) {
                AddBehaviour(anchor, Component(kPathNode, {{"Level", stage.id},
                                                           {"Index", static_cast<int>(i)},
                                                           {"ArriveActionType", ActionName(node.action)},
                                                           {"_additionalLevel", stage.also}}));
            }
            // A Wait node needs this second behaviour to run the move. "_endPos" repeats the
            // group, the node's name and the "EndPos" child added above.
            if (Played(stage) && node.action == NodeAction::Wait) {
                AddBehaviour(anchor, Component(kSimpleMove, {{"_actionTarget", Ref(node.moveObject)},
                                                             {"_endPos", Ref(group + "/" + name + "/EndPos")},
                                                             {"_animTime", Round(node.moveTime)}}));
            }
            AddChild(root, std::move(anchor));
        }
        // Waves are added in order and numbered from zero. The level viewer matches the k-th stop
        // with the k-th wave by this order, and "WaveIndex" in the spawn behaviour is the same
        // number.
        for (std::size_t w = 0; w < stage.waves.size(); ++w) {
            const std::string waveName = "Wave_" + std::to_string(w);
            Json wave{{"name", waveName}};
            // The stop is passed on so that an enemy without a walk can be turned towards the
            // player's place.
            const PathNode& stop = stage.path[stage.StopOfWave(w)];
            for (std::size_t k = 0; k < stage.waves[w].spawns.size(); ++k) {
                const std::string spawnName = "Spawn_" + std::to_string(k);
                AddChild(wave, SpawnJson(stage, static_cast<int>(w), stage.waves[w].spawns[k], stop,
                                         group + "/" + waveName + "/" + spawnName, spawnName));
            }
            AddChild(root, std::move(wave));
        }
        if (stage.survivor) {
            AddChild(root, SurvivorJson(stage, *stage.survivor, group + "/Survivor"));
        }
        if (stage.boss) {
            // The anchor is written even when the stage is not played, and the level viewer looks
            // it up by this fixed name to draw its marker.
            Json boss = Anchor("Boss", stage.boss->position, stage.boss->yaw.value_or(0.0f));
            if (Played(stage)) {
                AddBehaviour(boss, Component(kBossCreater, {{"_stageId", stage.id}}));
            }
            AddChild(root, std::move(boss));
        }
        if (stage.copter) {
            AddChild(root, HelicopterJson(stage, *stage.copter, group + "/Helicopter"));
        }
        return root;
    }

    // Writes the spawn anchor at the lane's start, with one child for each point of the walk.
    // `path` is the anchor's own full path and must end in `name`, because the references to the
    // children are built from it.
    Json SpawnJson(const Stage& stage, int wave, const Spawn& spawn, const PathNode& stop, const std::string& path,
                   const std::string& name)
    {
        const Lane& lane = spawn.lane;
        // The enemy faces the first point it walks to or, if it stands still, the stop it is
        // fought from.
        const Vector3 first = lane.walk.empty() ? stop.position : lane.walk.front().position;
        const float yaw = YawToward(lane.from, first);
        Json node = Anchor(name, lane.from, yaw);
        Json refs = Json::array();
        std::vector<WalkPoint> walk = lane.walk;
        if (walk.empty()) {
            // An enemy that stands still attacks from where it appears: its one path point is its own place.
            walk.push_back({lane.from, false, Vector3::zero});
        }
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const std::string pointName = "Path_" + std::to_string(i);
            // The point is a child of a turned anchor, so its world position has to be brought
            // into that anchor's frame.
            Json point = Anchor(pointName, LocalTo(lane.from, yaw, walk[i].position));
            // Turning back by the spawn's yaw leaves the point unturned in the world: 90 on the
            // parent and -90 here make 0. The landing place below relies on this, as its offset is
            // a plain difference of world positions. Indexing also creates "transform" when Anchor
            // left it out, as it may for a point at the spawn's own place.
            point["transform"]["rotation"] = Vec(Vector3(0, -yaw, 0));
            if (walk[i].jump) {
                AddChild(point, Anchor("Land", walk[i].land - walk[i].position));
                if (Played(stage)) {
                    AddBehaviour(point,
                                 Component(kEnemyPathNode, {{"ActionType", "JumpDown"},
                                                            {"_downPos", Ref(path + "/" + pointName + "/Land")}}));
                }
            }
            // The references are collected in walking order.
            refs.push_back(Ref(path + "/" + pointName));
            AddChild(node, std::move(point));
        }
        // Comes after the loop because the behaviour takes the finished list of references.
        if (Played(stage)) {
            AddBehaviour(node, Component(kCreateNode, {{"EnemyId", spawn.enemy},
                                                       {"_enemyRandomIdList", spawn.randomFrom},
                                                       {"Level", stage.id},
                                                       {"AdditionalLevel", stage.also},
                                                       {"WaveIndex", wave},
                                                       {"NodeType", spawn.placed ? "Static" : "Dynamic"},
                                                       {"ActionType", lane.climb ? "ClimbUp" : "None"},
                                                       {"_nodeArray", std::move(refs)},
                                                       {"TotalEnemyCount", spawn.count},
                                                       {"CreateDelay", Round(spawn.delay)},
                                                       {"CreateInterval", Round(spawn.interval)}}));
        }
        return node;
    }

    // Like a spawn, the creator stands at the start, faces its first path point and holds the
    // points as children. The path must have at least one point, since its front is read
    // unchecked.
    Json SurvivorJson(const Stage& stage, const Survivor& survivor, const std::string& path)
    {
        const float yaw = YawToward(survivor.from, survivor.path.front());
        Json creator = Anchor("Survivor", survivor.from, yaw);
        Json refs = Json::array();
        for (std::size_t i = 0; i < survivor.path.size(); ++i) {
            const std::string pointName = "Path_" + std::to_string(i);
            const bool last = i + 1 == survivor.path.size();
            Json point = Anchor(pointName, LocalTo(survivor.from, yaw, survivor.path[i]));
            // The turn is relative to the creator. With the creator at 30 and a final yaw of 120,
            // the last point gets 90 and so faces 120 in the world; the points before it get 0 and
            // keep the creator's direction.
            point["transform"]["rotation"] = Vec(Vector3(0, (last ? survivor.yaw : yaw) - yaw, 0));
            refs.push_back(Ref(path + "/" + pointName));
            AddChild(creator, std::move(point));
        }
        if (Played(stage)) {
            AddBehaviour(creator, Component(kSurvivorCreater, {{"_stageId", stage.id}, {"_pathNodeList", refs}}));
        }
        return creator;
    }

    // Builds the track, a dolly that follows it, and two mounts on the dolly. Neither the
    // helicopter object nor its track has a transform, so the waypoints are world positions. The
    // track needs at least two points, because the dolly's first heading is taken from the first
    // to the second.
    Json HelicopterJson(const Stage& stage, const Copter& copter, const std::string& path)
    {
        Json helicopter{{"name", "Helicopter"}};
        Json track{{"name", "Track"}};
        Json waypoints = Json::array();
        for (const Vector3& p : copter.track) {
            waypoints.push_back(Json{{"position", Vec(p)}, {"roll", 0}});
        }
        AddBehaviour(track, Component("engine.SmoothPath", {{"looped", false}, {"waypoints", waypoints}}));
        AddChild(helicopter, std::move(track));
        // Placed where position 0 on the track is, so the anchor is right even before the follower
        // has run. The follower's own speed is written as zero; the flight speed goes to the
        // helicopter behaviour as "_moveSpeed".
        Json dolly = Anchor("Dolly", copter.track.front(), YawToward(copter.track[0], copter.track[1]));
        AddBehaviour(
            dolly,
            Component("engine.PathFollower",
                      {{"path", ComponentRef(path + "/Track", "engine.SmoothPath")}, {"position", 0}, {"speed", 0}}));
        // The seat: turned from the direction of flight to the doorway, looking down toward the waves.
        AddChild(dolly, Anchor("PlayerRoot", Vector3::zero, Vector3(copter.look, copter.side, 0)));
        // A sibling of the seat with no turn of its own, so it keeps the dolly's heading while the
        // seat looks out to the side.
        AddChild(dolly, Anchor("HelicopterRoot", Vector3::zero));
        AddChild(helicopter, std::move(dolly));
        if (Played(stage)) {
            // The five references repeat the names of the children built above; renaming one of
            // those means changing it here too.
            AddBehaviour(helicopter,
                         Component(kHelicopter, {{"_stageId", stage.id},
                                                 {"_playerRoot", Ref(path + "/Dolly/PlayerRoot")},
                                                 {"_helicopterRoot", Ref(path + "/Dolly/HelicopterRoot")},
                                                 {"_dollyCar", ComponentRef(path + "/Dolly", "engine.PathFollower")},
                                                 {"_trackDolly", ComponentRef(path + "/Track", "engine.SmoothPath")},
                                                 {"_moveSpeed", Round(copter.speed)}}));
        }
        return helicopter;
    }

    // Both are held by reference, so the level and the options must outlive the writer. WriteLevel
    // uses it as a temporary within one expression.
    const Level& level_;
    const WriteOptions& options_;
};

// Only the texture's repeat comes from the variant; shader, colour, texture and gloss are the base
// material's. `base` must point to a material, as it is followed without a test.
std::string MaterialText(const MaterialVariant& v)
{
    const TiledMaterial& m = *v.base;
    Json j{{"shader", m.shader},
           {"colors", {{"_Color", m.color}}},
           {"textures", {{"_MainTex", m.texture}}},
           {"textureScale", {{"_MainTex", Json::array({Round(v.repeat.x), Round(v.repeat.y)})}}}};
    if (m.shader == "Lit") {
        j["floats"] = Json{{"_Glossiness", Round(m.gloss)}};
    }
    return j.dump(2) + "\n";
}

/// One object a line at most: short enough to read and diff, far shorter than an indented dump.
std::string SceneText(const Json& scene)
{
    // The frame is written by hand, so just the "objects" list is printed; another key added to
    // the scene's top level would not appear in the file.
    std::string out = "{\"objects\": [\n";
    const Json& objects = scene["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        // A root with children is opened up by one level: each direct child gets a line of its
        // own, with everything below it on that same line.
        if (o.contains("children")) {
            Json head = o;
            head.erase("children");
            std::string text = head.dump();
            // Removes the closing brace so that "children" can follow as the last key:
            // {"name":"Props"} becomes {"name":"Props" and then the list. The comma put after it
            // is valid because the name is still in the head.
            text.pop_back();
            out += text + ", \"children\": [\n";
            const Json& children = o["children"];
            for (std::size_t c = 0; c < children.size(); ++c) {
                out += "  " + children[c].dump() + (c + 1 < children.size() ? ",\n" : "\n");
            }
            out += "]}";
        } else {
            out += o.dump();
        }
        // JSON allows no comma after the last entry, here and in the children's loop.
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

} // namespace

// Returns texts and touches no disk. The scene comes first, then one file for each variant, at the
// variant's own path.
std::vector<OutputFile> WriteLevel(const Level& level, const WriteOptions& options)
{
    std::vector<OutputFile> files;
    files.push_back({"Scenes/" + level.scene + ".scene.json", SceneText(Writer(level, options).Scene())});
    for (const MaterialVariant& v : level.materials) {
        files.push_back({v.path + ".mat.json", MaterialText(v)});
    }
    return files;
}

} // namespace levelgen
