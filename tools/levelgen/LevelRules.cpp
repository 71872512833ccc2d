/*
 * Checks an expanded layout against the rules a scene must meet, and throws on the first fault
 * found. CheckLevel builds a Rules over the level and runs it: each stage has its ids, make-up,
 * runs, spawns, boss and survivor checked in turn, and explosive props come last because they
 * refer to stage ids gathered on the way. The geometric rules put a segment at some height above
 * the ground and ask FirstSolidOnSegment what stands in it, with a filter choosing the solids that
 * count. Later checks lean on earlier ones having thrown, so their order matters.
 */
#include "tools/levelgen/LevelRules.h"

#include "tools/common/RecipeNode.h"
#include "tools/levelgen/Solids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace levelgen {

using tools::RecipeError;

namespace {

/// Walkers and runs are tested for obstacles this far above the ground they move on (a kerb is stepped over).
constexpr float kStepHeight = 0.6f;
/// A run that leaps clears what lies below this height.
constexpr float kLeapHeight = 1.3f;

// Ends the whole check: a layout with several faults reports only the first one reached. Being
// [[noreturn]], it lets the code after a failed test rely on that test, for instance using
// `s.copter` once its absence has been ruled out.
[[noreturn]] void Fail(const std::string& where, const std::string& message)
{
    throw RecipeError(where + ": " + message);
}

// Fixed to two decimals, so 3.456 reads "3.46 m". Only messages use the rounded text; comparisons
// are made on the full value.
std::string Metres(float v)
{
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << v << " m";
    return out.str();
}

// One decimal per axis, as in "(1.0, 0.0, 2.5)", enough to find the place in a layout.
std::string At(const Vector3& p)
{
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

/// A solid as messages name it: its object and where its centre stands.
std::string Named(const Solid& solid)
{
    return solid.object + " " + At(solid.center);
}

std::string Degrees(float v)
{
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << v << " degrees";
    return out.str();
}

// Distance over the ground with height left out: from (0, 5, 0) to (3, 0, 4) is 5 m. A high perch
// therefore gains no distance from its own height.
float Flat(const Vector3& a, const Vector3& b)
{
    return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

// How far the direction from one point to the other lies from `yaw`, in degrees from 0 to 180
// whichever side it is on. The difference is wrapped first: a yaw of 170 and a direction of -170
// differ by -340, which becomes 20.
float AngleOff(float yaw, const Vector3& from, const Vector3& to)
{
    float d = YawToward(from, to) - yaw;
    while (d > 180.0f) {
        d -= 360.0f;
    }
    while (d < -180.0f) {
        d += 360.0f;
    }
    return std::abs(d);
}

// The switch has no default, so compilers that warn about unhandled enumerators can point here
// when a stage type is added. The "?" is reached only by a value outside the listed ones.
const char* TypeName(StageType type)
{
    switch (type) {
    case StageType::Normal:
        return "Normal";
    case StageType::Snipe:
        return "Snipe";
    case StageType::Defense:
        return "Defense";
    case StageType::Boss:
        return "Boss";
    case StageType::Copter:
        return "Copter";
    }
    return "?";
}

// Holds the level by reference and changes nothing in it, so the level must outlive the object.
// The Check methods assume they are reached through Run, whose order establishes what they
// dereference and index.
class Rules
{
public:
    explicit Rules(const Level& level) : level_(level) {}

    // Stages are checked in layout order, each one's ids before its contents. `seen` maps every id
    // to the place that laid it out and is complete only after the loop, which is why explosives
    // wait until then.
    void Run()
    {
        if (level_.stages.empty()) {
            Fail(level_.file, "a layout lays out at least one stage");
        }
        std::map<int, std::string> seen;
        for (const Stage& stage : level_.stages) {
            for (int id : Ids(stage)) {
                if (id <= 0) {
                    Fail(stage.where, "stage ids are above 0, got " + std::to_string(id));
                }
                // emplace leaves an existing entry alone, so on a clash `it` still points at the
                // first place that used the id. A stage that repeats its own id in `also` is
                // caught the same way.
                auto [it, added] = seen.emplace(id, stage.where);
                if (!added) {
                    Fail(stage.where,
                         "stage " + std::to_string(id) + " is laid out twice (also at " + it->second + ")");
                }
            }
            CheckStage(stage);
        }
        for (const Explosive& e : level_.explosives) {
            CheckExplosive(e, seen);
        }
    }

private:
    // A stage answers to its own id and to those in `also`; both the duplicate test and the
    // explosive test go through here so that they agree on which ids a stage serves.
    static std::vector<int> Ids(const Stage& stage)
    {
        std::vector<int> ids = {stage.id};
        ids.insert(ids.end(), stage.also.begin(), stage.also.end());
        return ids;
    }

    // Starts with what the stage type demands or forbids, then the stops and waves, and only then
    // the geometry. The later steps index the path by stop and read the helicopter's track, so
    // these tests must stay ahead of them.
    void CheckStage(const Stage& s)
    {
        const std::string name = "stage " + std::to_string(s.id) + " (" + TypeName(s.type) + ")";
        const std::vector<std::size_t> stops = s.Stops();
        if (s.type == StageType::Copter) {
            if (!s.copter) {
                Fail(s.where, name + " needs a \"copter\" with its track");
            }
            if (s.copter->track.size() < 2) {
                Fail(s.copter->where, "a helicopter's track runs through two or more points");
            }
            // The 3 m are measured on the raw y coordinate, not above whatever lies beneath the
            // track.
            for (const Vector3& p : s.copter->track) {
                if (p.y < 3.0f) {
                    Fail(s.copter->where, "the helicopter flies at least 3 m up; a point of its track is at " + At(p));
                }
            }
            if (s.path.size() != 1) {
                Fail(s.where, name + " gives no path: the player's one stop is its seat in the helicopter");
            }
        } else if (s.copter) {
            Fail(s.copter->where, "only a Copter stage has a helicopter; " + name + " is not one");
        }
        if (s.type == StageType::Boss && !s.boss) {
            Fail(s.where, name + " needs a \"boss\" where the boss stands");
        }
        if (s.type != StageType::Boss && s.boss) {
            Fail(s.boss->where, "only a Boss stage has a boss; " + name + " is not one");
        }
        if (s.survivor && s.type != StageType::Normal && s.type != StageType::Defense) {
            Fail(s.survivor->where, "survivors run on Normal and Defense stages only");
        }
        if (!s.also.empty() && (s.copter || s.boss || s.survivor)) {
            // The helicopter, the boss creator and the survivor creator each answer to one stage id.
            Fail(s.where, name + " has a " +
                              (s.copter ? "helicopter"
                               : s.boss ? "boss"
                                        : "survivor") +
                              ", which serves one stage: lay out the other stages on their own, without \"also\"");
        }
        // Must come before the next test, which calls back() on the list of stops.
        if (stops.empty()) {
            Fail(s.where, name + " needs a path with at least one \"stop\"");
        }
        // Stops are indices into the path, so the last one must be the last node. With four nodes
        // and the last stop at index 2, 3 differs from 4 and node 3 is named as the first one left
        // over.
        if (stops.back() + 1 != s.path.size()) {
            Fail(s.path[stops.back() + 1].where, "the path goes on after its last stop, where no run ever leads");
        }
        if (s.waves.empty() && s.type != StageType::Boss) {
            Fail(s.where, name + " needs at least one wave");
        }
        // One stop serves any number of waves; otherwise the counts must match. One stop with five
        // waves passes, three stops with two waves fail. A Boss stage without waves can therefore
        // have just one stop.
        if (stops.size() > 1 && stops.size() != s.waves.size()) {
            Fail(s.where, name + " has " + std::to_string(stops.size()) + " stops and " +
                              std::to_string(s.waves.size()) +
                              " waves: give a stop for every wave, or one stop for them all");
        }
        if (s.type == StageType::Defense && stops.size() > 2) {
            Fail(s.where, name + " keeps the player on one or two stops, not " + std::to_string(stops.size()));
        }
        if (s.type == StageType::Snipe) {
            for (std::size_t stop : stops) {
                const PathNode& perch = s.path[stop];
                if (perch.position.y < 4.0f) {
                    Fail(perch.where,
                         "a sniper's perch stands at least 4 m up, this one at " + Metres(perch.position.y));
                }
            }
        }
        CheckRuns(s);
        // The stop a wave is fought from comes from StopOfWave, so each spawn is judged from where
        // the player stands during that wave and not from the other stops.
        for (std::size_t w = 0; w < s.waves.size(); ++w) {
            const Wave& wave = s.waves[w];
            if (wave.spawns.empty()) {
                Fail(wave.where, "a wave has at least one spawn");
            }
            for (const Spawn& spawn : wave.spawns) {
                CheckSpawn(s, s.path[s.StopOfWave(w)], spawn);
            }
        }
        if (s.boss) {
            CheckBoss(s, *s.boss);
        }
        if (s.survivor) {
            CheckWalk(s.survivor->where, "the survivor", s.survivor->from, s.survivor->path, {});
        }
    }

    // Tests each leg between neighbouring path nodes as one straight segment raised above the
    // ground. A path with a single node has no legs and passes.
    void CheckRuns(const Stage& s)
    {
        // Elements moved by a Wait node stop blocking from the leg that leaves that node onwards.
        // If node 1 waits for a gate to move, the gate is ignored from node 1 to 2 and later, but
        // still blocks the leg from 0 to 1.
        std::set<std::string> moved;
        for (std::size_t i = 0; i + 1 < s.path.size(); ++i) {
            const PathNode& a = s.path[i];
            const PathNode& b = s.path[i + 1];
            if (a.action == NodeAction::Wait) {
                moved.insert(a.moveElement);
            }
            // Both the flat distance and the height difference must be under 0.2 m to count as
            // standing still, so a straight rise of 0.5 m is accepted as a move.
            if (Flat(a.position, b.position) < 0.2f && std::abs(a.position.y - b.position.y) < 0.2f) {
                Fail(b.where, "the path does not move here: this node stands on the one before it");
            }
            // A jump at either end raises the whole leg to the leap height, so a barrier 1 m high
            // blocks a plain run but not one that begins or ends in a jump.
            const float lift = a.action == NodeAction::Jump || b.action == NodeAction::Jump ? kLeapHeight : kStepHeight;
            const Vector3 up(0, lift, 0);
            const Solid* hit =
                FirstSolidOnSegment(level_.solids, a.position + up, b.position + up,
                                    [&](const Solid& solid) { return solid.walk && !moved.count(solid.element); });
            if (hit) {
                Fail(b.where, "the run to this node passes through " + Named(*hit));
            }
        }
    }

    // Checks the numbers of the spawn first, then whether its lane suits the enemy row, then how
    // the lane lies as seen from the stop. `stop` must have its yaw set, since the facing test
    // reads it directly.
    void CheckSpawn(const Stage& s, const PathNode& stop, const Spawn& spawn)
    {
        const Lane& lane = spawn.lane;
        const std::string what = "lane '" + lane.name + "'";
        if (spawn.enemy < 0 || spawn.enemy > 4) {
            Fail(spawn.where,
                 "enemies are rows 1 to 4 (walker, hound, bloater, spitter), got " + std::to_string(spawn.enemy));
        }
        for (int id : spawn.randomFrom) {
            if (id < 1 || id > 4) {
                Fail(spawn.where, "random picks are rows 1 to 4, got " + std::to_string(id));
            }
        }
        if (spawn.count < 1 || spawn.count > 40) {
            Fail(spawn.where, "a spawn sends 1 to 40 enemies, not " + std::to_string(spawn.count));
        }
        if (spawn.delay < 0.0f) {
            Fail(spawn.where, "a delay is not below 0");
        }
        // A single enemy has nobody to be spaced from, so its interval is not looked at.
        if (spawn.count > 1 && spawn.interval <= 0.0f) {
            Fail(spawn.where, "a spawn of " + std::to_string(spawn.count) +
                                  " needs an \"interval\" above 0: they would appear one a frame, on top of "
                                  "each other");
        }
        const bool stands = spawn.enemy == 4;
        if ((stands || spawn.placed) && spawn.count > 1) {
            Fail(spawn.where, std::string(stands ? "spitters" : "enemies placed before their wave") +
                                  " wait where they appear: one to a spawn, not " + std::to_string(spawn.count));
        }
        const bool canClimb = spawn.enemy == 1 || spawn.enemy == 3;
        if (stands && !lane.walk.empty()) {
            Fail(spawn.where, "spitters (row 4) shoot from where they appear: " + what + " gives them a walk");
        }
        if (!stands && lane.walk.empty()) {
            Fail(spawn.where, "enemies that walk need a walk ending where they attack: " + what + " has none");
        }
        if (lane.climb && !canClimb) {
            Fail(spawn.where, "only walkers and bloaters (rows 1 and 3) climb");
        }
        // Each jump needs a climbing enemy, a point after it and a real drop. The last point of a
        // walk can therefore never be a jump, and a jump from 3.0 m to 2.6 m fails because it
        // falls only 0.4 m.
        for (std::size_t i = 0; i < lane.walk.size(); ++i) {
            const WalkPoint& p = lane.walk[i];
            if (!p.jump) {
                continue;
            }
            if (!canClimb) {
                Fail(spawn.where, "only walkers and bloaters (rows 1 and 3) jump down; " + what + " has a jump");
            }
            if (i + 1 >= lane.walk.size()) {
                Fail(lane.where, "a jump is followed by a point to walk to after landing");
            }
            if (p.position.y - p.land.y < 0.5f) {
                Fail(lane.where,
                     "a jump lands at least 0.5 m lower than it starts (" + At(p.position) + " to " + At(p.land) + ")");
            }
        }
        // The helicopter's seat moves along its track, so distances and angles from one fixed stop
        // do not apply. The return also leaves out the walk test at the end of this method.
        if (s.type == StageType::Copter) {
            CheckFromSeat(s, spawn);
            return;
        }
        const Vector3 spot = lane.AttackSpot();
        const float toSpot = Flat(spot, stop.position);
        if (toSpot < kMinAttackDistance) {
            Fail(spawn.where, what + " ends " + Metres(toSpot) + " from its stop at " + At(stop.position) +
                                  "; enemies keep " + Metres(kMinAttackDistance) + " away");
        }
        if (Flat(lane.from, stop.position) < 6.0f) {
            Fail(spawn.where, what + " starts " + Metres(Flat(lane.from, stop.position)) +
                                  " from its stop: enemies appear at least 6 m away");
        }
        // Compared unrounded; the whole number built below is for the message only.
        const float off = AngleOff(*stop.yaw, stop.position, spot);
        if (off > kViewHalfAngle) {
            std::ostringstream degrees;
            degrees << static_cast<int>(std::lround(off));
            Fail(spawn.where, what + " ends " + degrees.str() + " degrees off the facing of its stop at " +
                                  At(stop.position) + " (at most " + std::to_string(static_cast<int>(kViewHalfAngle)) +
                                  "): turn the stop or the lane");
        }
        // The sight line runs from the player's eyes to the enemy's chest and asks for solids that
        // block sight, a separate flag from the one that blocks walking. Low cover under that line
        // does not count as hiding the enemy.
        const Vector3 eye = stop.position + Vector3(0, kEyeHeight, 0);
        const Vector3 chest = spot + Vector3(0, kChestHeight, 0);
        if (const Solid* hit =
                FirstSolidOnSegment(level_.solids, eye, chest, [](const Solid& solid) { return solid.sight; })) {
            Fail(spawn.where, what + " ends out of sight of its stop at " + At(stop.position) + ": " + Named(*hit) +
                                  " is in the way");
        }
        // These limits come on top of the general ones above, which a sniper's lane has already
        // passed by now.
        if (s.type == StageType::Snipe) {
            if (Flat(lane.from, stop.position) < 25.0f) {
                Fail(spawn.where, what + " starts " + Metres(Flat(lane.from, stop.position)) +
                                      " from the perch: sniper targets appear at least 25 m away");
            }
            if (toSpot < 8.0f) {
                Fail(spawn.where, what + " ends " + Metres(toSpot) + " from the perch: sniper targets keep 8 m away");
            }
        }
        CheckWalk(spawn.where, what, lane.from, {}, lane.walk);
    }

    /// The spot a helicopter stage's spawn attacks from is in reach of the machine gun, in the doorway's view and
    /// in plain sight from every point of the helicopter's track.
    void CheckFromSeat(const Stage& s, const Spawn& spawn)
    {
        const std::string what = "stage " + std::to_string(s.id) + ": lane '" + spawn.lane.name + "' attacks from " +
                                 At(spawn.lane.AttackSpot());
        const Vector3 chest = spawn.lane.AttackSpot() + Vector3(0, kChestHeight, 0);
        // The lane must pass from every sampled seat pose, so one bad pose anywhere along the
        // track rejects the spawn. `kSeatStep` sets the sampling. CheckStage has already made sure
        // that the helicopter exists.
        for (const SeatPose& seat : s.copter->Seats(kSeatStep)) {
            const Vector3 eye = seat.position + Vector3(0, kEyeHeight, 0);
            const std::string from = " the seat at " + At(seat.position);
            // Straight-line distance with height included, unlike the flat distances used for
            // ground stops: a seat 10 m higher and 24 m away over the ground is 26 m from its
            // target.
            const float distance = Vector3::Distance(eye, chest);
            if (distance > kGunReach) {
                Fail(spawn.where, what + ", " + Metres(distance) + " from" + from + ": the machine gun reaches " +
                                      Metres(kGunReach));
            }
            const float off = AngleOff(seat.yaw, eye, chest);
            if (off > kDoorHalfAngle) {
                Fail(spawn.where, what + ", " + Degrees(off) + " off the facing of" + from + ": the doorway shows " +
                                      Degrees(kDoorHalfAngle) + " either side");
            }
            // Positive when the target is lower than the eye and negative when it is higher. The
            // two limits differ, so each sign is tested against its own.
            const float below = PitchBelow(eye, chest);
            if (below > kDoorBelow || -below > kDoorAbove) {
                Fail(spawn.where, what + ", " + Degrees(std::abs(below)) + (below > 0 ? " below" : " above") +
                                      " level from" + from + ": the doorway shows " + Degrees(kDoorAbove) +
                                      " above and " + Degrees(kDoorBelow) + " below level");
            }
            if (const Solid* hit =
                    FirstSolidOnSegment(level_.solids, eye, chest, [](const Solid& solid) { return solid.sight; })) {
                Fail(spawn.where, what + ", out of sight of" + from + ": " + Named(*hit) + " is in the way");
            }
        }
    }

    /// A walk from `from` through `points` (plain) or `walk` (with jumps) passes through no solid.
    void CheckWalk(const std::string& where, const std::string& what, const Vector3& from,
                   const std::vector<Vector3>& points, const std::vector<WalkPoint>& walk)
    {
        // Plain points are turned into walk points without a jump so that one loop serves both
        // kinds. Callers fill one list and leave the other empty; with both empty, nothing is
        // tested.
        std::vector<WalkPoint> all = walk;
        for (const Vector3& p : points) {
            all.push_back({p, false, Vector3::zero});
        }
        Vector3 at = from;
        const Vector3 up(0, kStepHeight, 0);
        for (const WalkPoint& p : all) {
            if (const Solid* hit = FirstSolidOnSegment(level_.solids, at + up, p.position + up,
                                                       [](const Solid& solid) { return solid.walk; })) {
                Fail(where, what + " walks through " + Named(*hit) + " on the way to " + At(p.position));
            }
            // After a jump the next leg starts where the enemy lands, not where it leapt. With a
            // jump at (0, 3, 0) landing at (0, 0, 1), the next segment starts from (0, 0, 1), and
            // the drop itself is not tested against solids.
            at = p.jump ? p.land : p.position;
        }
    }

    // Measured from the last stop, where the path ends. It relies on CheckStage having found at
    // least one stop, and on that stop having a yaw. Exactly 6 m, 35 m and 45 degrees are all
    // accepted.
    void CheckBoss(const Stage& s, const Boss& boss)
    {
        const PathNode& stop = s.path[s.Stops().back()];
        const float distance = Flat(boss.position, stop.position);
        if (distance < 6.0f || distance > 35.0f) {
            Fail(boss.where, "the boss stands 6 to 35 m from the last stop, not " + Metres(distance));
        }
        if (AngleOff(*stop.yaw, stop.position, boss.position) > 45.0f) {
            Fail(boss.where, "the boss stands more than 45 degrees off the facing of the last stop");
        }
    }

    // Each id must be among those gathered by Run, and the prop's single wave number must exist in
    // every stage it names. Waves count from 0, so a stage with three takes 0 to 2, and a stage
    // without waves accepts no explosive at all.
    void CheckExplosive(const Explosive& e, const std::map<int, std::string>& served)
    {
        if (e.stages.empty()) {
            Fail(e.where, "an explosive prop names the stages it works on");
        }
        for (int id : e.stages) {
            if (!served.count(id)) {
                Fail(e.where, "stage " + std::to_string(id) + " is not laid out in this scene");
            }
            for (const Stage& stage : level_.stages) {
                const std::vector<int> ids = Ids(stage);
                // Looks through `also` too, so a prop may name a stage that shares its layout with
                // another. The wave count is cast to int to compare it with the signed wave
                // number.
                if (std::find(ids.begin(), ids.end(), id) != ids.end() &&
                    (e.wave < 0 || e.wave >= static_cast<int>(stage.waves.size()))) {
                    Fail(e.where, "stage " + std::to_string(id) + " has waves 0 to " +
                                      std::to_string(static_cast<int>(stage.waves.size()) - 1) + ", not " +
                                      std::to_string(e.wave));
                }
            }
        }
    }

    // Borrowed from the caller of CheckLevel, for the length of that call.
    const Level& level_;
};

} // namespace

// Returns normally only if every check passed; otherwise the RecipeError from Fail reaches the
// caller.
void CheckLevel(const Level& level)
{
    Rules(level).Run();
}

} // namespace levelgen
