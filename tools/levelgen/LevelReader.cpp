/*
 * Turns the JSON text of a level layout into a Level: its look, scenery, solids, stages,
 * explosives and the material variants they need. LoadLevel reads the file and hands its text to
 * ParseLevel, which derives the scene name, parses the text and runs one Reader over it. The
 * Reader fills the Level in a fixed order, because later sections look up by name what earlier
 * ones stored in its maps. Scenery and props can go out twice, as scene objects to build and as
 * world-space solids. A failed check goes through RecipeNode::Fail, and the code after it relies
 * on that call not returning.
 */
#include "tools/levelgen/LevelReader.h"

#include "tools/common/RecipeNode.h"
#include "tools/levelgen/LevelRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace levelgen {

using tools::RecipeError;
using tools::RecipeNode;

namespace {

// ParseLevel requires this ending on the file name and cuts it off to get the scene name.
constexpr const char* kLayoutSuffix = ".level.json";

// One primitive of a kit, kept as the kit file gives it. KitObject applies an instance's scale,
// paint and turn later, so the same Part serves instances of different sizes.
struct Part
{
    std::string name;
    std::string mesh = "Cube";
    Vector3 at = Vector3::zero; ///< bottom centre, in the kit's frame
    Vector3 size = Vector3::one;
    Vector3 euler = Vector3::zero;
    std::string material; ///< "$paint" takes the instance's paint
    // Becomes the sight flag of the part's solid, and the scene object's collider where the caller
    // of KitObject wants part colliders.
    bool collider = true;
    // Becomes the walk flag of the part's solid. ReadKit lets it follow `collider` when the kit
    // file leaves it out.
    bool blocks = true;
};

// A named group of parts that scenery and explosives place by name. ReadKit refuses a kit without
// parts, so code that uses one can count on at least one.
struct Kit
{
    std::string name;
    // The material that "$paint" parts take when an instance names none; empty when the kit has no
    // painted parts.
    std::string paint;
    std::vector<Part> parts;
};

// The place in the layout that a node came from, stored in the `where` of lanes, spawns, stages
// and the like, so that it can still be named once the node itself is gone.
std::string Where(const RecipeNode& node)
{
    return node.File() + ": " + (node.Path().empty() ? std::string("(top level)") : node.Path());
}

// Two numbers are x and z on the plane y = 0, three are x, y and z: [3, 5] gives (3, 0, 5) and [3,
// 1, 5] gives (3, 1, 5). The length is checked first, since the indexing below needs two or three
// values.
Vector3 Point(const RecipeNode& node)
{
    if (!node.IsArray() || (node.Size() != 2 && node.Size() != 3)) {
        node.Fail("expected a point [x, z] or [x, y, z], got " + node.Describe());
    }
    const std::vector<float> v = node.Floats();
    return v.size() == 2 ? Vector3(v[0], 0.0f, v[1]) : Vector3(v[0], v[1], v[2]);
}

Vector3 Size3(const RecipeNode& node)
{
    const std::vector<float> v = node.Floats(3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Written as a negated "above" so that a NaN is refused too; `v[i] <= 0` would let it
        // through.
        if (!(v[i] > 0.0f)) {
            node.At(i).Fail("a size must be above 0");
        }
    }
    return Vector3(v[0], v[1], v[2]);
}

Vector3 Euler(const RecipeNode& node)
{
    const std::vector<float> v = node.Floats(3);
    return Vector3(v[0], v[1], v[2]);
}

// An empty list gives an empty vector; no value is checked for range or repeats here.
std::vector<int> Ints(const RecipeNode& node)
{
    std::vector<int> out;
    for (const RecipeNode& e : node.Elements()) {
        out.push_back(e.Int());
    }
    return out;
}

/// The mesh scale that gives a primitive the size `size` (the cylinder and capsule are 2 tall).
Vector3 MeshScale(const std::string& mesh, const Vector3& size)
{
    if (mesh == "Cylinder" || mesh == "Capsule") {
        return Vector3(size.x, size.y * 0.5f, size.z);
    }
    return size;
}

// The collider box in the mesh's own units, before the object's scale. It undoes the halving in
// MeshScale: a cylinder 3 m tall has scale y 1.5, and 1.5 times 2 is 3 m again. Change the two
// functions together.
Vector3 ColliderSize(const std::string& mesh)
{
    if (mesh == "Cylinder" || mesh == "Capsule") {
        return Vector3(1, 2, 1);
    }
    return Vector3::one;
}

// The repeat as a whole number for a material's path, so that 4.0 is written "4". Material has
// already rounded the value, so nothing is lost here.
std::string FormatRepeat(float v)
{
    const long whole = std::lround(v);
    return std::to_string(whole);
}

// Reads one layout into one Level. Its maps and name sets fill up as it goes and are not cleared,
// so each layout needs a Reader of its own. TakeTiled empties it at the end.
class Reader
{
public:
    Reader(const ReadOptions& options, Level& level) : options_(options), level_(level) {}

    // The order matters. Tiled materials and kits come first, as scenery and explosives look them
    // up; scenery comes before stages, as a "wait" node may move only a named piece; paths and
    // lanes come before the stages that name them.
    void Run(const RecipeNode& root, const std::filesystem::path& folder)
    {
        if (!root.IsObject()) {
            root.Fail("a layout is a JSON object with \"look\", \"scenery\" and \"stages\"");
        }
        if (auto include = root.Find("include")) {
            // "include" may be one file name or a list of them; a single one is wrapped in a list
            // so that both take the same loop.
            for (const RecipeNode& item : include->IsArray() ? include->Elements() : std::vector{*include}) {
                Include(item, folder);
            }
        }
        // The layout's own materials and kits are read after the included ones, so one of the same
        // name replaces the included one.
        ReadLibrary(root);
        ReadLook(root["look"]);
        for (const RecipeNode& element : root["scenery"].Elements()) {
            ReadElement(element);
        }
        if (auto paths = root.Find("paths")) {
            for (const std::string& name : paths->Keys()) {
                // Paths are kept as unread nodes and go through ReadPath each time a stage names
                // them, whereas lanes are read once, here, and handed to the spawns that name
                // them.
                namedPaths_.insert_or_assign(name, (*paths)[name]);
            }
        }
        if (auto lanes = root.Find("lanes")) {
            for (const std::string& name : lanes->Keys()) {
                Lane lane = ReadLane((*lanes)[name]);
                lane.name = name;
                lanes_.insert_or_assign(name, std::move(lane));
            }
        }
        for (const RecipeNode& stage : root["stages"].Elements()) {
            level_.stages.push_back(ReadStage(stage));
        }
        if (auto explosives = root.Find("explosives")) {
            for (const RecipeNode& e : explosives->Elements()) {
                ReadExplosive(e);
            }
        }
        // Gets no list of allowed keys, so it belongs after the last read of the node. The other
        // calls in this class keep to the same place.
        root.RejectUnknownKeys();
    }

private:
    // --- kits and tiled materials ---------------------------------------------------------------------------

    void Include(const RecipeNode& item, const std::filesystem::path& folder)
    {
        const std::filesystem::path file = folder / item.String();
        // The file is marked before it is read, so two kit files that include each other come to
        // an end: the second visit returns at once. The canonical path makes different spellings
        // of one file, such as "a.json" and "../kits/a.json", count as the same.
        if (!included_.insert(std::filesystem::weakly_canonical(file).string()).second) {
            return;
        }
        if (!std::filesystem::exists(file)) {
            item.Fail("no kit file '" + file.string() + "'");
        }
        // Recorded before the nested includes are followed, so a kit file stands ahead of the
        // files it pulls in.
        level_.dependencies.push_back(file);
        RecipeNode kit = RecipeNode::Parse(tools::ReadTextFile(file), file.filename().string());
        if (!kit.IsObject()) {
            kit.Fail("a kit file is a JSON object with \"kits\" and \"materials\"");
        }
        if (auto more = kit.Find("include")) {
            for (const RecipeNode& inner : more->IsArray() ? more->Elements() : std::vector{*more}) {
                // A nested include is looked up from the folder of the kit file that names it, not
                // from the layout's folder.
                Include(inner, file.parent_path());
            }
        }
        // Comes after the nested includes, so that a kit file can replace a material or kit that
        // it has just pulled in.
        ReadLibrary(kit);
        kit.RejectUnknownKeys();
    }

    // Shared by the layout and its kit files, which may hold the same two sections. Either may be
    // missing. A name read later replaces the one read before it.
    void ReadLibrary(const RecipeNode& node)
    {
        if (auto materials = node.Find("materials")) {
            for (const std::string& name : materials->Keys()) {
                ReadTiledMaterial(name, (*materials)[name]);
            }
        }
        if (auto kits = node.Find("kits")) {
            for (const std::string& name : kits->Keys()) {
                ReadKit(name, (*kits)[name]);
            }
        }
    }

    void ReadTiledMaterial(const std::string& name, const RecipeNode& node)
    {
        // The name becomes part of a generated material path. A '/' has to be refused as well,
        // because Material takes a name with a slash for an asset path and would not look it up
        // here.
        if (name.find('/') != std::string::npos || !tools::IsSafeOutputName(name)) {
            node.Fail("a tiled material's name is a plain file name (letters, digits, '_', '-')");
        }
        auto material = std::make_unique<TiledMaterial>();
        material->name = name;
        material->shader = node.StringOr("shader", "Lit");
        material->color = node.StringOr("color", "#FFFFFF");
        material->texture = node["texture"].String();
        const std::vector<float> tile = node["tile"].Floats(2);
        // Material divides by both values, so zero must not get through; the negated test also
        // stops a NaN.
        if (!(tile[0] > 0.0f && tile[1] > 0.0f)) {
            node["tile"].Fail("a tile covers more than 0 m each way");
        }
        material->tile = Vector2(tile[0], tile[1]);
        material->gloss = static_cast<float>(node.NumberIn("gloss", 0.1, 0.0, 1.0));
        const std::string face = node.StringOr("face", "side");
        if (face != "side" && face != "top") {
            node["face"].Fail("expected \"side\" (walls) or \"top\" (floors), got \"" + face + "\"");
        }
        // Decides which two sides of a box SurfaceMaterial fits the tiles to: width and depth for
        // "top", width and height for "side".
        material->top = face == "top";
        // Without a source assets folder in the options the texture is not looked for. With one,
        // it fails only if neither file exists and the folder that should hold them is missing
        // too.
        if (options_.sourceAssets &&
            !std::filesystem::exists(*options_.sourceAssets / (material->texture + ".art.json")) &&
            !std::filesystem::exists(*options_.sourceAssets / (material->texture + ".png"))) {
            // Art recipes name their pictures inside the file, so only a missing folder is a sure fault.
            const auto folder = (*options_.sourceAssets / material->texture).parent_path();
            if (!std::filesystem::is_directory(folder)) {
                node["texture"].Fail("no texture folder " + folder.string());
            }
        }
        node.RejectUnknownKeys();
        // Replacing a material destroys the earlier one of that name. That is sound only because
        // libraries are read before Material hands out pointers to these objects; a library read
        // after the scenery could leave a variant pointing at freed memory.
        tiled_.insert_or_assign(name, std::move(material));
    }

    void ReadKit(const std::string& name, const RecipeNode& node)
    {
        Kit kit;
        kit.name = name;
        kit.paint = node.StringOr("paint", "");
        if (!kit.paint.empty()) {
            CheckMaterialPath(node["paint"], kit.paint);
        }
        std::set<std::string> partNames;
        for (const RecipeNode& p : node["parts"].Elements()) {
            Part part;
            part.name = p["name"].String();
            // Part names must differ within a kit because KitObject builds each solid's object
            // path from them, as in "Scenery/<name>/<part>".
            if (!partNames.insert(part.name).second) {
                p["name"].Fail("another part of kit '" + name + "' is named '" + part.name + "'");
            }
            part.mesh = p.StringOr("mesh", "Cube");
            if (part.mesh != "Cube" && part.mesh != "Cylinder" && part.mesh != "Sphere" && part.mesh != "Capsule") {
                p["mesh"].Fail("expected Cube, Cylinder, Sphere or Capsule, got \"" + part.mesh + "\"");
            }
            part.at = Point(p["at"]);
            part.size = Size3(p["size"]);
            // "turn" is short for a rotation about the vertical axis alone. If "rotation" is given
            // as well, it is read second and wins.
            if (auto turn = p.Find("turn")) {
                part.euler = Vector3(0, turn->Float(), 0);
            }
            if (auto rotation = p.Find("rotation")) {
                part.euler = Euler(*rotation);
            }
            part.material = p["material"].String();
            // The marker is kept as it is and swapped for a real material in KitObject. The kit
            // must have a paint of its own, since an instance is free to name none.
            if (part.material == "$paint") {
                if (kit.paint.empty()) {
                    p["material"].Fail("kit '" + name + "' has no \"paint\" for its painted parts");
                }
            } else {
                CheckMaterialPath(p["material"], part.material);
            }
            part.collider = p.BoolOr("collider", true);
            part.blocks = p.BoolOr("blocks", part.collider);
            p.RejectUnknownKeys();
            kit.parts.push_back(std::move(part));
        }
        if (kit.parts.empty()) {
            node["parts"].Fail("a kit needs at least one part");
        }
        node.RejectUnknownKeys();
        kits_.insert_or_assign(name, std::move(kit));
    }

    // Checks an asset path, written without its file ending. It must hold a '/', must not start
    // with one and must not contain "..". Whether the material exists is checked only when the
    // options give a source assets folder.
    void CheckMaterialPath(const RecipeNode& node, const std::string& path)
    {
        if (path.find('/') == std::string::npos) {
            node.Fail("'" + path + "' is not a material path (\"Materials/...\")");
        }
        // front() needs a path that isn't empty; the slash test above has already turned an empty
        // one away.
        if (path.find("..") != std::string::npos || path.front() == '/') {
            node.Fail("'" + path + "' leaves the assets folder");
        }
        if (options_.sourceAssets && !std::filesystem::exists(*options_.sourceAssets / (path + ".mat.json"))) {
            node.Fail("no material " + path + ".mat.json in " + options_.sourceAssets->string());
        }
    }

    /// A material for a surface of `across` by `up` metres: an asset path as given, or a copy of a tiled
    /// material repeated to fit.
    std::string Material(const RecipeNode& node, float across, float up)
    {
        // A slash decides the meaning: with one, the name is an asset path and the size of the
        // surface plays no part; without one, it is the name of a tiled material.
        const std::string name = node.String();
        if (name.find('/') != std::string::npos) {
            CheckMaterialPath(node, name);
            return name;
        }
        auto it = tiled_.find(name);
        if (it == tiled_.end()) {
            node.Fail("no tiled material '" + name + "' (kit files list them under \"materials\")");
        }
        const TiledMaterial& base = *it->second;
        // Rounds to whole tiles, so that none is cut at the edge. A wall 12 m by 5 m with 3 m
        // tiles gives 4 across and round(1.67) = 2 up, with a name ending in "_4x2". A surface 1 m
        // wide with 4 m tiles would round to 0, so the lower limit of 1 keeps one whole tile.
        const Vector2 repeat(std::max(1.0f, std::round(across / base.tile.x)),
                             std::max(1.0f, std::round(up / base.tile.y)));
        const std::string path = "Materials/Levels/" + level_.scene + "/" + name + "_" + FormatRepeat(repeat.x) + "x" +
                                 FormatRepeat(repeat.y);
        // Surfaces with the same material and the same repeats share one variant, even if their
        // sizes differ a little. The path holds both, so comparing paths is enough.
        for (const MaterialVariant& v : level_.materials) {
            if (v.path == path) {
                return path;
            }
        }
        // The variant points at the TiledMaterial on the heap. TakeTiled later moves its owner
        // into the Level, and the address stays the same.
        level_.materials.push_back({path, &base, repeat});
        return path;
    }

    // Picks which two sides of a box the tiles are fitted to. A road of 7 by 0.02 by 40 m with a
    // "top" material is tiled over 7 by 40. An asset path isn't found in tiled_, so it takes the
    // second branch, where the size is ignored.
    std::string SurfaceMaterial(const RecipeNode& node, const Vector3& size)
    {
        const std::string name = node.String();
        auto it = tiled_.find(name);
        const bool top = it != tiled_.end() && it->second->top;
        return top ? Material(node, size.x, size.z) : Material(node, size.x, size.y);
    }

    // --- look --------------------------------------------------------------------------------------------------

    void ReadLook(const RecipeNode& node)
    {
        Look& look = level_.look;
        look.sky = node["sky"].String();
        // The sky goes straight to the path check, so the name of a tiled material is refused
        // here.
        CheckMaterialPath(node["sky"], look.sky);
        look.skyRadius = static_cast<float>(node.NumberIn("skyRadius", 150, 20, 900));
        if (auto center = node.Find("skyCenter")) {
            look.skyCenter = Point(*center);
        }
        const RecipeNode sun = node["sun"];
        look.sunEuler = Euler(sun["rotation"]);
        // A sun without a colour keeps the one that Look starts with.
        look.sunColor = sun.StringOr("color", look.sunColor);
        look.sunIntensity = static_cast<float>(sun.NumberIn("intensity", 1.0, 0.0, 4.0));
        sun.RejectUnknownKeys();
        look.ambient = node["ambient"].String();
        node.RejectUnknownKeys();
    }

    // --- scenery -----------------------------------------------------------------------------------------------

    std::string ElementName(const RecipeNode& node, const std::string& kind)
    {
        // A given name is used as it stands. Otherwise the name is the kind and a running number
        // for that kind, such as Box_1, Box_2 and Wall_1; named pieces don't use up a number.
        // Either way the name is stored, and a second use fails, even when a made-up name meets a
        // given one.
        std::string name;
        if (auto given = node.Find("name")) {
            name = given->String();
            if (!tools::IsSafeOutputName(name)) {
                given->Fail("a scenery name is letters, digits, '_', '-' or '.'");
            }
        } else {
            name = kind + "_" + std::to_string(++counters_[kind]);
        }
        if (!elementNames_.insert(name).second) {
            node.Fail("another piece of scenery is already named '" + name + "'");
        }
        return name;
    }

    // Records a box in world space that stands for an object, so callers must turn local centres
    // into world ones first. `size` is the full size and is halved here. A box that stops neither
    // sight nor walking is left out.
    void AddSolid(const std::string& object, const std::string& element, const Vector3& center, const Vector3& size,
                  const Quaternion& rotation, bool sight, bool walk)
    {
        if (!sight && !walk) {
            return;
        }
        level_.solids.push_back({object, element, center, size * 0.5f, rotation, sight, walk});
    }

    // Builds one primitive whose `center` is its middle, in the frame of its parent, or of the
    // world if it has none. `size` is in metres; MeshScale turns it into a scale. The collider
    // size is filled in even when `collider` is false.
    static SceneObject MeshObject(const std::string& name, const std::string& mesh, const Vector3& center,
                                  const Vector3& euler, const Vector3& size, const std::string& material, bool collider)
    {
        SceneObject o;
        o.name = name;
        o.layer = "Env";
        o.position = center;
        o.euler = euler;
        o.scale = MeshScale(mesh, size);
        o.mesh = mesh;
        o.material = material;
        o.collider = collider;
        o.colliderSize = ColliderSize(mesh);
        return o;
    }

    void ReadElement(const RecipeNode& node)
    {
        if (!node.IsObject()) {
            node.Fail("a piece of scenery is an object such as {\"box\": [x, z], \"size\": [w, h, d]}");
        }
        const std::vector<std::string> kinds = {"ground", "box", "building", "street", "wall", "kit"};
        std::string kind;
        // Goes through the whole list rather than stopping at the first match, so that an object
        // with two kinds, such as "box" and "wall", is refused instead of silently read as one of
        // them.
        for (const std::string& k : kinds) {
            if (node.Has(k)) {
                if (!kind.empty()) {
                    node.Fail("a piece of scenery is one of ground, box, building, street, wall or kit, not both " +
                              kind + " and " + k);
                }
                kind = k;
            }
        }
        if (kind.empty()) {
            node.Fail("a piece of scenery needs one of \"ground\", \"box\", \"building\", \"street\", \"wall\", "
                      "\"kit\"");
        }
        int count = 1;
        Vector3 step = Vector3::zero;
        if (auto repeat = node.Find("repeat")) {
            if (kind == "ground" || kind == "street" || kind == "wall") {
                repeat->Fail("only boxes, buildings and kits repeat");
            }
            count = (*repeat)["count"].Int();
            if (count < 1 || count > 100) {
                (*repeat)["count"].Fail("repeats 1 to 100 times");
            }
            step = Point((*repeat)["step"]);
            repeat->RejectUnknownKeys();
        }
        // Unnamed kit pieces are numbered under the kit's name, the others under their kind with a
        // capital: a second unnamed box is Box_2.
        const std::string base = ElementName(node, kind == "kit" ? node["kit"].String() : Capitalised(kind));
        for (int i = 0; i < count; ++i) {
            // Copies add a number from 1 to the base name: Box_1 repeated three times gives
            // Box_1_1, Box_1_2 and Box_1_3. A single piece keeps the base name.
            const std::string name = count > 1 ? base + "_" + std::to_string(i + 1) : base;
            // ElementName has already stored the base name, so testing a single piece here as well
            // would make it clash with itself.
            if (count > 1 && !elementNames_.insert(name).second) {
                node.Fail("another piece of scenery is already named '" + name + "'");
            }
            // The first copy stands at the given position and the others follow in steps: with a
            // step of [2, 0], the third is moved by 4 m along x.
            const Vector3 offset = step * static_cast<float>(i);
            if (kind == "ground") {
                ReadGround(node, name);
            } else if (kind == "box") {
                ReadBox(node, name, offset);
            } else if (kind == "building") {
                ReadBuilding(node, name, offset);
            } else if (kind == "street") {
                ReadStreet(node, name);
            } else if (kind == "wall") {
                ReadWall(node, name);
            } else {
                ReadKitUse(node, name, offset);
            }
        }
        node.RejectUnknownKeys();
    }

    // Shifts the first letter by the distance between 'a' and 'A', which is right only for a plain
    // lower-case letter. Its one caller passes words from the `kinds` list, which fit.
    static std::string Capitalised(std::string s)
    {
        if (!s.empty()) {
            s[0] = static_cast<char>(s[0] - 'a' + 'A');
        }
        return s;
    }

    void ReadGround(const RecipeNode& node, const std::string& name)
    {
        const Vector3 at = Point(node["ground"]);
        const std::vector<float> size = node["size"].Floats(2);
        if (!(size[0] > 0 && size[1] > 0)) {
            node["size"].Fail("a ground is more than 0 m each way");
        }
        SceneObject o;
        o.name = name;
        o.layer = "Env";
        o.position = at;
        // The plane is taken as 10 by 10 units, so a ground 40 m wide gets scale 4. The y scale
        // stays 1, which keeps the collider below 1 m thick.
        o.scale = Vector3(size[0] / 10.0f, 1.0f, size[1] / 10.0f);
        o.mesh = "Plane";
        o.material = Material(node["material"], size[0], size[1]);
        o.collider = true;
        // The collider is a slab under the surface: centred at -0.5 and 1 thick, its top lies
        // level with the plane. The solid added below is the same slab in world metres, and it
        // stops sight but not walking.
        o.colliderCenter = Vector3(0, -0.5f, 0);
        o.colliderSize = Vector3(10, 1, 10);
        level_.scenery.push_back(std::move(o));
        AddSolid("Scenery/" + name, name, at - Vector3(0, 0.5f, 0), Vector3(size[0], 1.0f, size[1]),
                 Quaternion::identity, true, false);
    }

    void ReadBox(const RecipeNode& node, const std::string& name, const Vector3& offset)
    {
        const Vector3 at = Point(node["box"]) + offset;
        const Vector3 size = Size3(node["size"]);
        // As with kit parts, "turn" gives only the yaw, and "rotation" replaces it when both are
        // there.
        Vector3 euler = Vector3(0, node.FloatOr("turn", 0.0f), 0);
        if (auto rotation = node.Find("rotation")) {
            euler = Euler(*rotation);
        }
        const std::string mesh = node.StringOr("mesh", "Cube");
        if (mesh != "Cube" && mesh != "Cylinder" && mesh != "Sphere" && mesh != "Capsule") {
            node["mesh"].Fail("expected Cube, Cylinder, Sphere or Capsule, got \"" + mesh + "\"");
        }
        const bool collider = node.BoolOr("collider", true);
        // "blocks" follows "collider" unless it is given. Setting it to false gives a box that
        // stops sight but not walking.
        const bool blocks = node.BoolOr("blocks", collider);
        // The layout gives the bottom centre while meshes and solids use the middle. The lift is
        // along the world's y, so a box with a "rotation" turns about its middle and not about its
        // foot.
        const Vector3 center = at + Vector3(0, size.y * 0.5f, 0);
        level_.scenery.push_back(
            MeshObject(name, mesh, center, euler, size, SurfaceMaterial(node["material"], size), collider));
        AddSolid("Scenery/" + name, name, center, size, Quaternion::Euler(euler), collider, blocks);
    }

    void ReadBuilding(const RecipeNode& node, const std::string& name, const Vector3& offset)
    {
        const Vector3 at = Point(node["building"]) + offset;
        const Vector3 size = Size3(node["size"]);
        const float yaw = node.FloatOr("turn", 0.0f);
        const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
        SceneObject building;
        building.name = name;
        building.layer = "Env";
        building.position = at;
        building.euler = Vector3(0, yaw, 0);
        // Children are placed in the building's own frame, so the body carries no turn of its own.
        // The solid below is in world space and needs position and turn spelled out; a yaw leaves
        // the vertical lift unchanged.
        building.children.push_back(MeshObject("Body", "Cube", Vector3(0, size.y * 0.5f, 0), Vector3::zero, size,
                                               Material(node["facade"], size.x, size.y), true));
        AddSolid("Scenery/" + name + "/Body", name, at + Vector3(0, size.y * 0.5f, 0), size, rotation, true, true);
        const std::string roof = node.StringOr("roof", "flat");
        if (roof == "flat") {
            // The slab reaches 0.2 m past the walls on each side. Its middle is half its 0.3 m
            // thickness above the wall tops, so it rests on them. Neither kind of roof gets a
            // collider or a solid.
            const Vector3 slab(size.x + 0.4f, 0.3f, size.z + 0.4f);
            building.children.push_back(MeshObject("Roof", "Cube", Vector3(0, size.y + 0.15f, 0), Vector3::zero, slab,
                                                   RoofMaterial(node, "Materials/Battle/Roof_Flat"), false));
        } else if (roof == "gable") {
            // A cube turned 45 degrees about the ridge and squashed to half height by its parent: a low gable.
            const bool ridgeAlongZ = size.z >= size.x;
            // The ridge runs along the longer side, and the span is the shorter one plus 0.25 m of
            // overhang at each edge. A body of 8 by 12 m gives a span of 8.5 and a length of 12.5.
            const float span = (ridgeAlongZ ? size.x : size.z) + 0.5f;
            const float length = (ridgeAlongZ ? size.z : size.x) + 0.5f;
            // A square stood on its corner is as wide as its diagonal, side times the root of 2,
            // so a span of 8.5 needs a side of about 6.01. Half the diagonal, 4.25, is then halved
            // by the parent's scale, and the ridge ends up 2.125 m above the walls.
            const float side = span / std::sqrt(2.0f);
            SceneObject gable;
            gable.name = "Roof";
            gable.layer = "Env";
            gable.position = Vector3(0, size.y, 0);
            gable.euler = Vector3(0, ridgeAlongZ ? 0.0f : 90.0f, 0);
            // The squash has to sit on the parent, where it acts after the child's 45 degree turn.
            // On the ridge itself it would flatten the cube before the turn and give a leaning
            // slab.
            gable.scale = Vector3(1, 0.5f, 1);
            gable.children.push_back(MeshObject("Ridge", "Cube", Vector3::zero, Vector3(0, 0, 45),
                                                Vector3(side, side, length),
                                                RoofMaterial(node, "Materials/Battle/Roof_Slate"), false));
            building.children.push_back(std::move(gable));
        } else if (roof != "none") {
            node["roof"].Fail("expected \"flat\", \"gable\" or \"none\", got \"" + roof + "\"");
        }
        level_.scenery.push_back(std::move(building));
    }

    // An optional "roofMaterial" must be an asset path; tiled materials are not looked up for
    // roofs. The fallback is used without a check.
    std::string RoofMaterial(const RecipeNode& node, const std::string& fallback)
    {
        if (auto material = node.Find("roofMaterial")) {
            CheckMaterialPath(*material, material->String());
            return material->String();
        }
        return fallback;
    }

    void ReadStreet(const RecipeNode& node, const std::string& name)
    {
        const RecipeNode ends = node["street"];
        if (!ends.IsArray() || ends.Size() != 2) {
            ends.Fail("a street runs between two points: [[x, z], [x, z]]");
        }
        const Vector3 a = Point(ends.At(0));
        const Vector3 b = Point(ends.At(1));
        // The length limit also rules out two equal points, which would give the street no
        // direction.
        const float length = Vector3::Distance(a, b);
        if (length < 1.0f) {
            ends.Fail("a street is at least 1 m long");
        }
        const float width = static_cast<float>(node.NumberIn("width", 7, 1, 60));
        const float walk = static_cast<float>(node.NumberIn("walk", 2.5, 0, 20));
        const float kerb = static_cast<float>(node.NumberIn("kerb", 0.15, 0.02, 1.0));
        const float yaw = YawToward(a, b);
        const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
        const Vector3 mid = (a + b) * 0.5f;
        SceneObject street;
        street.name = name;
        street.layer = "Env";
        street.position = mid;
        street.euler = Vector3(0, yaw, 0);
        const Vector3 road(width, 0.02f, length);
        // The road is a 2 cm slab resting on the street's base height. It has no collider and adds
        // no solid.
        street.children.push_back(MeshObject("Road", "Cube", Vector3(0, 0.01f, 0), Vector3::zero, road,
                                             SurfaceMaterial(node["material"], road), false));
        if (walk > 0.0f) {
            // The pavements are as long as the road and as high as the kerb. With "walk" at 0
            // there are none, and "walkMaterial" is not read.
            const Vector3 pavement(walk, kerb, length);
            const std::string material = SurfaceMaterial(node["walkMaterial"], pavement);
            for (int sideSign : {-1, 1}) {
                // Puts the pavement's inner edge on the edge of the road. With a width of 7 and a
                // walk of 2.5 the middle is 4.75 from the centre line, so the pavement covers 3.5
                // to 6. Half the kerb's height as y rests it on the street's base.
                const Vector3 local(sideSign * (width + walk) * 0.5f, kerb * 0.5f, 0);
                const std::string part = sideSign < 0 ? "WalkLeft" : "WalkRight";
                street.children.push_back(MeshObject(part, "Cube", local, Vector3::zero, pavement, material, true));
                // The child keeps its local place, while the solid needs the same box in world
                // space, hence the turn and the shift to the middle of the street. Pavements stop
                // sight but not walking.
                AddSolid("Scenery/" + name + "/" + part, name, mid + rotation * local, pavement, rotation, true, false);
            }
        }
        level_.scenery.push_back(std::move(street));
    }

    void ReadWall(const RecipeNode& node, const std::string& name)
    {
        const RecipeNode points = node["wall"];
        if (!points.IsArray() || points.Size() < 2) {
            points.Fail("a wall runs through two or more points: [[x, z], [x, z], ...]");
        }
        const float height = static_cast<float>(node.NumberIn("height", 2.5, 0.05, 60));
        const float thick = static_cast<float>(node.NumberIn("thick", 0.3, 0.02, 10));
        const bool collider = node.BoolOr("collider", true);
        const bool blocks = node.BoolOr("blocks", true);
        // The wall object is given no position or turn, so its parts carry world coordinates and
        // the same centre serves both the mesh and the solid.
        SceneObject wall;
        wall.name = name;
        wall.layer = "Env";
        for (std::size_t i = 0; i + 1 < points.Size(); ++i) {
            const Vector3 a = Point(points.At(i));
            const Vector3 b = Point(points.At(i + 1));
            // Measured on the ground plane, without the heights, as the parts turn only about the
            // vertical axis. Points closer than 5 cm are refused, since they give no usable
            // direction.
            const float length = Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
            if (length < 0.05f) {
                points.At(i + 1).Fail("a wall's points are apart");
            }
            const float yaw = YawToward(a, b);
            // Each part reaches half a thickness past both of its points, so that neighbouring
            // parts overlap and close the corner. A run of 4 m at 0.3 m thick becomes 4.3 m long.
            // The material below is still fitted to the plain 4 m.
            const Vector3 size(thick, height, length + thick);
            const Vector3 center = (a + b) * 0.5f + Vector3(0, height * 0.5f, 0);
            const std::string part = "Part_" + std::to_string(i + 1);
            wall.children.push_back(MeshObject(part, "Cube", center, Vector3(0, yaw, 0), size,
                                               Material(node["material"], length, height), collider));
            AddSolid("Scenery/" + name + "/" + part, name, center, size, Quaternion::Euler(0, yaw, 0), collider,
                     blocks);
        }
        level_.scenery.push_back(std::move(wall));
    }

    void ReadKitUse(const RecipeNode& node, const std::string& name, const Vector3& offset)
    {
        // Scenery wants a collider on each part that asks for one; ReadExplosive passes false
        // instead and puts one box on the parent.
        SceneObject object = KitObject(node, name, offset, "Scenery/" + name, "Env", true);
        level_.scenery.push_back(std::move(object));
    }

    /// An instance of a kit: `at`, `turn`, `paint`, `scale` are read from `node`.
    SceneObject KitObject(const RecipeNode& node, const std::string& name, const Vector3& offset,
                          const std::string& objectPath, const std::string& layer, bool partColliders)
    {
        const RecipeNode kitName = node["kit"];
        auto it = kits_.find(kitName.String());
        if (it == kits_.end()) {
            kitName.Fail("no kit '" + kitName.String() + "'");
        }
        const Kit& kit = it->second;
        const Vector3 at = Point(node["at"]) + offset;
        const float yaw = node.FloatOr("turn", 0.0f);
        const float scale = static_cast<float>(node.NumberIn("scale", 1.0, 0.1, 10.0));
        // The instance's paint wins over the kit's. It must be an asset path, as no tiled material
        // is looked up for it.
        std::string paint = kit.paint;
        if (auto given = node.Find("paint")) {
            paint = given->String();
            CheckMaterialPath(*given, paint);
        }
        const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
        SceneObject object;
        object.name = name;
        object.layer = layer;
        object.position = at;
        object.euler = Vector3(0, yaw, 0);
        for (const Part& part : kit.parts) {
            const Vector3 size = part.size * scale;
            // Both the offset and the size are scaled, then the part is lifted by half its scaled
            // height, as `at` is its bottom centre. At scale 2, a part at y 0.5 that is 1 tall has
            // its middle at 1 + 1 = 2. The scale thus lives in the parts, and the parent's is not
            // set here.
            const Vector3 local = part.at * scale + Vector3(0, size.y * 0.5f, 0);
            SceneObject o =
                MeshObject(part.name, part.mesh, local, part.euler, size,
                           part.material == "$paint" ? paint : part.material, partColliders && part.collider);
            o.layer = layer;
            object.children.push_back(std::move(o));
            // The solid is added whatever `partColliders` says, so the parts of an explosive count
            // as solids too. The instance's turn comes first in the product, so the part's own
            // rotation is applied inside the kit's frame.
            AddSolid(objectPath + "/" + part.name, name, at + rotation * local, size,
                     rotation * Quaternion::Euler(part.euler), part.collider, part.blocks);
        }
        return object;
    }

    // --- anchors -------------------------------------------------------------------------------------------------

    std::optional<float> Facing(const RecipeNode& node, const Vector3& from)
    {
        // Reads an optional direction as a yaw. With neither key the result is empty, and the
        // caller decides: ReadStage works one out for a survivor, and Complete fills in stops and
        // bosses.
        const bool face = node.Has("face");
        const bool yaw = node.Has("yaw");
        if (face && yaw) {
            node.Fail("give \"face\" (a point to look at) or \"yaw\" (degrees), not both");
        }
        if (face) {
            const Vector3 target = Point(node["face"]);
            // Compared without the heights, as only the yaw is wanted: a point straight above or
            // below gives no direction.
            if (Vector3::Distance(Vector3(target.x, 0, target.z), Vector3(from.x, 0, from.z)) < 0.1f) {
                node["face"].Fail("a point to face lies away from the one facing it");
            }
            return YawToward(from, target);
        }
        if (yaw) {
            return node["yaw"].Float();
        }
        return std::nullopt;
    }

    // Reads the nodes of a player's path in order. It needs the names of the scenery, so it must
    // not run before the scenery has been read.
    std::vector<PathNode> ReadPath(const RecipeNode& node)
    {
        std::vector<PathNode> path;
        for (const RecipeNode& n : node.Elements()) {
            if (!n.IsObject()) {
                n.Fail("a path node is {\"stop\": [x, z]}, {\"turn\": ...}, {\"jump\": ...} or {\"wait\": ...}");
            }
            PathNode p;
            p.where = Where(n);
            // Counts the kinds instead of stopping at the first. A node with two kinds has its
            // action overwritten in the loop, but the count of 2 then makes it fail.
            int kinds = 0;
            for (const auto& [key, action] :
                 {std::pair{"stop", NodeAction::Stop}, std::pair{"turn", NodeAction::Turn},
                  std::pair{"jump", NodeAction::Jump}, std::pair{"wait", NodeAction::Wait}}) {
                if (n.Has(key)) {
                    ++kinds;
                    p.action = action;
                    p.position = Point(n[key]);
                }
            }
            if (kinds != 1) {
                n.Fail("a path node is exactly one of \"stop\", \"turn\", \"jump\" or \"wait\"");
            }
            if (p.action == NodeAction::Stop) {
                // Left empty when the layout gives no direction; Complete later turns such a stop
                // toward its waves.
                p.yaw = Facing(n, p.position);
            }
            if (p.action == NodeAction::Wait) {
                p.moveElement = n["move"].String();
                if (!elementNames_.count(p.moveElement)) {
                    n["move"].Fail("no piece of scenery named '" + p.moveElement + "' to move");
                }
                // The path under which ReadElement's pieces stand in the scene, the same prefix
                // that their solids use.
                p.moveObject = "Scenery/" + p.moveElement;
                p.moveTo = Point(n["to"]);
                p.moveTime = static_cast<float>(n.NumberIn("time", 1.0, 0.1, 30));
            }
            n.RejectUnknownKeys();
            path.push_back(std::move(p));
        }
        return path;
    }

    // Used both for the entries under "lanes" and for a spawn that gives its own way. In the
    // second case the node is the whole spawn, with keys still to be read, so there is no check
    // for unknown keys here.
    Lane ReadLane(const RecipeNode& node)
    {
        Lane lane;
        lane.where = Where(node);
        lane.from = Point(node["from"]);
        lane.climb = node.BoolOr("climb", false);
        if (auto walk = node.Find("walk")) {
            for (const RecipeNode& w : walk->Elements()) {
                WalkPoint point;
                // An object is a jump, with the point it leaves from and the point where it lands;
                // anything else must be a plain point.
                if (w.IsObject()) {
                    point.jump = true;
                    point.position = Point(w["jump"]);
                    point.land = Point(w["land"]);
                    w.RejectUnknownKeys();
                } else {
                    point.position = Point(w);
                }
                lane.walk.push_back(point);
            }
        }
        return lane;
    }

    // A spawn either names a lane from "lanes" or carries "from", "walk" and "climb" itself.
    // Mixing the two is refused, so that no key is quietly ignored.
    Spawn ReadSpawn(const RecipeNode& node)
    {
        if (!node.IsObject()) {
            node.Fail("a spawn is an object with a \"lane\" (or \"from\") and an \"enemy\"");
        }
        Spawn spawn;
        spawn.where = Where(node);
        if (auto lane = node.Find("lane")) {
            if (node.Has("from") || node.Has("walk") || node.Has("climb")) {
                node.Fail("a spawn names a lane or gives its own \"from\" and \"walk\", not both");
            }
            auto it = lanes_.find(lane->String());
            if (it == lanes_.end()) {
                lane->Fail("no lane '" + lane->String() + "'");
            }
            spawn.lane = it->second;
        } else {
            spawn.lane = ReadLane(node);
            spawn.lane.name = "(own)";
        }
        const bool hasEnemy = node.Has("enemy");
        const bool hasRandom = node.Has("random");
        // Equal flags mean that both keys are there or that neither is, so one test covers both
        // mistakes.
        if (hasEnemy == hasRandom) {
            node.Fail("a spawn gives \"enemy\" (a row, 1 to 4) or \"random\" (rows to pick from), one of them");
        }
        if (hasEnemy) {
            spawn.enemy = node["enemy"].Int();
        } else {
            // Row 0 goes with a random spawn, whose candidate rows are in `randomFrom`.
            spawn.enemy = 0;
            spawn.randomFrom = Ints(node["random"]);
        }
        spawn.count = node.IntOr("count", 1);
        spawn.delay = node.FloatOr("delay", 0.0f);
        spawn.interval = node.FloatOr("interval", -1.0f);
        spawn.placed = node.BoolOr("placed", false);
        node.RejectUnknownKeys();
        return spawn;
    }

    // Reads the parts of a stage that the layout gives and leaves the rest to Complete. Named
    // paths, lanes and scenery must be known by now.
    Stage ReadStage(const RecipeNode& node)
    {
        Stage stage;
        stage.where = Where(node);
        stage.id = node["id"].Int();
        if (auto also = node.Find("also")) {
            stage.also = Ints(*also);
        }
        const std::string type = node["type"].String();
        static const std::map<std::string, StageType> kTypes = {{"Normal", StageType::Normal},
                                                                {"Snipe", StageType::Snipe},
                                                                {"Defense", StageType::Defense},
                                                                {"Boss", StageType::Boss},
                                                                {"Copter", StageType::Copter}};
        auto t = kTypes.find(type);
        if (t == kTypes.end()) {
            node["type"].Fail("expected Normal, Snipe, Defense, Boss or Copter, got \"" + type + "\"");
        }
        stage.type = t->second;
        if (auto path = node.Find("path")) {
            // Complete makes the single stop of such a stage from the start of its track, and does
            // so only while the path is empty.
            if (stage.type == StageType::Copter) {
                path->Fail("a Copter stage gives no path: the player's one stop is its seat in the helicopter");
            }
            if (path->IsString()) {
                auto named = namedPaths_.find(path->String());
                if (named == namedPaths_.end()) {
                    path->Fail("no path '" + path->String() + "'");
                }
                stage.path = ReadPath(named->second);
            } else {
                stage.path = ReadPath(*path);
            }
        }
        if (auto waves = node.Find("waves")) {
            for (const RecipeNode& w : waves->Elements()) {
                Wave wave;
                wave.where = Where(w);
                for (const RecipeNode& s : w.Elements()) {
                    wave.spawns.push_back(ReadSpawn(s));
                }
                stage.waves.push_back(std::move(wave));
            }
        }
        if (auto survivor = node.Find("survivor")) {
            Survivor s;
            s.where = Where(*survivor);
            s.from = Point((*survivor)["from"]);
            for (const RecipeNode& p : (*survivor)["path"].Elements()) {
                s.path.push_back(Point(p));
            }
            if (s.path.empty()) {
                (*survivor)["path"].Fail("a survivor runs along at least one point");
            }
            const Vector3 last = s.path.back();
            // Without a direction of its own, the survivor ends up facing the way of the last leg.
            // With a single path point, that leg begins at "from".
            const Vector3 before = s.path.size() > 1 ? s.path[s.path.size() - 2] : s.from;
            s.yaw = Facing(*survivor, last).value_or(YawToward(before, last));
            survivor->RejectUnknownKeys();
            stage.survivor = std::move(s);
        }
        if (auto boss = node.Find("boss")) {
            Boss b;
            b.where = Where(*boss);
            b.position = Point((*boss)["at"]);
            b.yaw = Facing(*boss, b.position);
            boss->RejectUnknownKeys();
            stage.boss = std::move(b);
        }
        if (auto copter = node.Find("copter")) {
            Copter c;
            c.where = Where(*copter);
            for (const RecipeNode& p : (*copter)["track"].Elements()) {
                c.track.push_back(Point(p));
            }
            c.speed = static_cast<float>(copter->NumberIn("speed", 1.0, 0.05, 50));
            c.side = static_cast<float>(copter->NumberIn("side", 90, -180, 180));
            copter->RejectUnknownKeys();
            stage.copter = std::move(c);
        }
        node.RejectUnknownKeys();
        // Must come last: it works from the path, waves, boss and copter together.
        Complete(stage);
        return stage;
    }

    /// Fills in what a stage leaves to the tool: a copter stage's seat and how far it looks down, and the facing
    /// of every stop that gives none, toward where its waves come from.
    static void Complete(Stage& stage)
    {
        if (stage.type == StageType::Copter && stage.copter && stage.path.empty() && !stage.copter->track.empty()) {
            // The player sits in the helicopter, turned by the seat itself: its stop faces straight along it.
            PathNode seat;
            seat.action = NodeAction::Stop;
            seat.position = stage.copter->track.front();
            seat.yaw = 0.0f;
            seat.where = stage.copter->where;
            stage.path.push_back(seat);
            // Computed after the seat is in the path, from the start of the track and the waves.
            // The track is known not to be empty here, which SeatLook needs.
            stage.copter->look = SeatLook(stage);
        }
        // Indexes into the path. Taken after the seat was added, so that it is among them; its yaw
        // is already set, and the loop passes over it.
        const std::vector<std::size_t> stops = stage.Stops();
        for (std::size_t k = 0; k < stops.size(); ++k) {
            PathNode& stop = stage.path[stops[k]];
            if (stop.yaw) {
                continue;
            }
            Vector3 sum = Vector3::zero;
            for (std::size_t w = 0; w < stage.waves.size(); ++w) {
                if (stage.StopOfWave(w) != stops[k]) {
                    continue;
                }
                for (const Spawn& spawn : stage.waves[w].spawns) {
                    const Lane& lane = spawn.lane;
                    // The direction of the last leg counts, not where the enemy first appears:
                    // with two or more walk points it is the one before the last, otherwise the
                    // start of the lane.
                    const Vector3 approach =
                        lane.walk.size() >= 2 ? lane.walk[lane.walk.size() - 2].position : lane.from;
                    Vector3 d = approach - stop.position;
                    d.y = 0;
                    if (d.Magnitude() > 1e-3f) {
                        // Each spawn adds a vector of length 1, so neither its distance nor its
                        // `count` weighs in. One spawn due east and one due north turn the stop
                        // halfway between them.
                        sum += d.Normalized();
                    }
                }
            }
            // No waves at this stop, or directions that cancel out, leave the sum near zero. The
            // stop then looks at the boss if there is one, and otherwise gets yaw 0.
            if (sum.Magnitude() < 1e-3f && stage.boss) {
                sum = stage.boss->position - stop.position;
            }
            stop.yaw = sum.Magnitude() < 1e-3f ? 0.0f : YawToward(Vector3::zero, sum);
        }
        // A boss without a direction faces the player's last stop. In a stage without stops its
        // yaw stays empty.
        if (stage.boss && !stage.boss->yaw && !stops.empty()) {
            stage.boss->yaw = YawToward(stage.boss->position, stage.path[stops.back()].position);
        }
    }

    /// How far a helicopter's seat looks down: the mean angle below level, from the eyes at the start of the
    /// flight, to the chests of the enemies where they attack, so that the waves stand about the crosshair, well
    /// above the gun in the lower part of the view. It never looks up (into the rotor).
    static float SeatLook(const Stage& stage)
    {
        // The caller must make sure that there is a copter and that its track has a point.
        const Vector3 eye = stage.copter->track.front() + Vector3(0, kEyeHeight, 0);
        float sum = 0.0f;
        int count = 0;
        for (const Wave& wave : stage.waves) {
            for (const Spawn& spawn : wave.spawns) {
                // Adds one angle for each spawn, whatever its `count`, so a spawn of five weighs
                // as much as a spawn of one.
                sum += PitchBelow(eye, spawn.lane.AttackSpot() + Vector3(0, kChestHeight, 0));
                ++count;
            }
        }
        // Angles of 20 and 30 degrees below level give 25; a mean above level is cut to 0. A stage
        // without spawns looks level, which also avoids dividing by zero.
        return count == 0 ? 0.0f : std::max(0.0f, sum / static_cast<float>(count));
    }

    // Adds one entry to `explosives` and one object to `props`, so the two lists stay in step. The
    // node also describes a kit instance: "kit", "at" and "turn" are read here and again by
    // KitObject.
    void ReadExplosive(const RecipeNode& node)
    {
        Explosive e;
        e.where = Where(node);
        e.kit = node["kit"].String();
        e.position = Point(node["at"]);
        e.yaw = node.FloatOr("turn", 0.0f);
        e.stages = Ints(node["stages"]);
        e.wave = node.IntOr("wave", 0);
        e.radius = static_cast<float>(node.NumberIn("radius", 3, 0.5, 20));
        e.damage = static_cast<float>(node.NumberIn("damage", 50, 0, 100000));
        e.force = static_cast<float>(node.NumberIn("force", 50, 0, 100000));
        // Numbered from the list's size before this one is added, so the first is Explosive_1.
        const std::string name = "Explosive_" + std::to_string(level_.explosives.size() + 1);
        // The prop's own collider, on the parent that the explosive behaviour sits on, is what shots strike.
        SceneObject object = KitObject(node, name, Vector3::zero, "Props/" + name, "Explosive", false);
        // Starts inside out, so that the first part sets both corners. A kit has at least one
        // part, so the start values do not survive.
        Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const SceneObject& part : object.children) {
            // Turns the scale back into metres, the reverse of MeshScale. A cylinder 0.9 m tall
            // has scale y 0.45, which gives a half height of 0.45.
            const Vector3 half = part.mesh == "Cylinder" || part.mesh == "Capsule"
                                     ? Vector3(part.scale.x, part.scale.y * 2, part.scale.z) * 0.5f
                                     : part.scale * 0.5f;
            low = Vector3::Min(low, part.position - half);
            high = Vector3::Max(high, part.position + half);
        }
        object.collider = true;
        // Worked out from the children's local positions, so the box is in the prop's own frame
        // and turns with it.
        object.colliderCenter = (low + high) * 0.5f;
        object.colliderSize = high - low;
        level_.props.push_back(std::move(object));
        // Comes after KitObject, which reads "paint" and "scale" from the same node.
        node.RejectUnknownKeys();
        level_.explosives.push_back(std::move(e));
    }

    // Kept by reference, like the level below, so both must outlive the Reader.
    const ReadOptions& options_;
    Level& level_;
    std::set<std::string> included_;
    // Held by pointer so that the address a MaterialVariant stores stays valid when ownership
    // passes to the Level.
    std::map<std::string, std::unique_ptr<TiledMaterial>> tiled_;
    std::map<std::string, Kit> kits_;
    std::map<std::string, RecipeNode> namedPaths_;
    std::map<std::string, Lane> lanes_;
    std::map<std::string, int> counters_;
    // Holds the base name of a repeated piece as well as the names of its copies.
    std::set<std::string> elementNames_;

public:
    /// Keeps the tiled materials alive with the level that points at them.
    std::vector<std::unique_ptr<TiledMaterial>> TakeTiled()
    {
        std::vector<std::unique_ptr<TiledMaterial>> out;
        for (auto& [name, material] : tiled_) {
            // Only the ownership moves; the objects stay where they are. The map is left with null
            // pointers, so Material must not be called afterwards.
            out.push_back(std::move(material));
        }
        return out;
    }
};

} // namespace

// Works on text that is already loaded. `folder` is where the layout's includes are looked up, and
// `fileName` need not exist on disk. The layout itself is not added to the dependencies; LoadLevel
// does that.
Level ParseLevel(std::string_view text, const std::string& fileName, const std::filesystem::path& folder,
                 const ReadOptions& options)
{
    Level level;
    level.file = fileName;
    const std::string base = std::filesystem::path(fileName).filename().string();
    // The "or equal" refuses a file named just ".level.json", which would leave no scene name, and
    // keeps the subtraction below from wrapping. "Docks.level.json" has 16 characters; without the
    // 11 of the suffix, "Docks" remains.
    if (base.size() <= std::char_traits<char>::length(kLayoutSuffix) ||
        base.compare(base.size() - std::char_traits<char>::length(kLayoutSuffix), std::string::npos, kLayoutSuffix) !=
            0) {
        throw RecipeError(fileName + ": a layout file is named <Scene>" + kLayoutSuffix);
    }
    // Set before the Reader runs, since Material builds the scene's name into the paths of its
    // variants.
    level.scene = base.substr(0, base.size() - std::char_traits<char>::length(kLayoutSuffix));
    if (!tools::IsSafeOutputName(level.scene)) {
        throw RecipeError(fileName + ": '" + level.scene + "' is not a usable scene name");
    }
    const RecipeNode root = RecipeNode::Parse(text, base);
    Reader reader(options, level);
    reader.Run(root, folder);
    // The variants in `level.materials` point at these objects, so they must move into the Level
    // before the Reader is destroyed.
    level.tiled = reader.TakeTiled();
    return level;
}

Level LoadLevel(const std::filesystem::path& file, const ReadOptions& options)
{
    const std::string text = tools::ReadTextFile(file);
    Level level = ParseLevel(text, file.string(), file.parent_path(), options);
    // Puts the layout first, ahead of the kit files that the Reader recorded.
    level.dependencies.insert(level.dependencies.begin(), file);
    return level;
}

} // namespace levelgen
