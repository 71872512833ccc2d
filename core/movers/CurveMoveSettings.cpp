/*
 * Turns JSON objects into concrete curve-move settings and back through one table of kinds, where
 * each entry ties a qualified name to functions that make, read and write that class. Reading
 * looks up the "type" string, makes an object of that kind and lets the entry's reader fill it.
 * Writing looks up the name the object reports about itself, so the two directions agree only
 * while each table name equals what TypeName() returns for that class.
 */
#include "core/movers/CurveMoveSettings.h"

#include <functional>

namespace ArcadeFramework {

namespace {

struct SettingKind
{
    const char* name;
    std::function<std::shared_ptr<CurveMoveSettingBase>()> make;
    std::function<void(const engine::json::Json&, CurveMoveSettingBase&, engine::json::ReadContext&)> read;
    std::function<void(engine::json::Json&, const CurveMoveSettingBase&, engine::json::WriteContext&)> write;
};

// The casts to T are unchecked, so an entry's read and write may only be given an object whose
// real class is T. Read and Write below ensure this by choosing the entry by name first.
template <class T> SettingKind KindOf(const char* name)
{
    return {name, [] { return std::make_shared<T>(); },
            [](const engine::json::Json& j, CurveMoveSettingBase& v, engine::json::ReadContext& ctx) {
                engine::json::Read(j, static_cast<T&>(v), ctx);
            },
            [](engine::json::Json& j, const CurveMoveSettingBase& v, engine::json::WriteContext& ctx) {
                engine::json::Write(j, static_cast<const T&>(v), ctx);
            }};
}

// Every concrete setting kind.
const std::vector<SettingKind>& Kinds()
{
    // Built on the first call and kept until the program ends, so pointers from FindKind stay
    // valid. A class without a row here cannot be created or read by name, and is written as null.
    static const std::vector<SettingKind> kinds = {
        KindOf<LineMoveSetting>("ArcadeFramework.LineMoveSetting"),
        KindOf<ParabolaMoveSetting>("ArcadeFramework.ParabolaMoveSetting"),
    };
    return kinds;
}

const SettingKind* FindKind(std::string_view name)
{
    for (const SettingKind& kind : Kinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> CurveMoveSettings::GetFilteredTypeList()
{
    std::vector<std::string> names;
    for (const SettingKind& kind : Kinds()) {
        names.emplace_back(kind.name);
    }
    return names;
}

std::shared_ptr<CurveMoveSettingBase> CurveMoveSettings::CreateSetting(std::string_view typeName)
{
    const SettingKind* kind = FindKind(typeName);
    return kind != nullptr ? kind->make() : nullptr;
}

void Read(const engine::json::Json& j, std::shared_ptr<CurveMoveSettingBase>& v, engine::json::ReadContext& ctx)
{
    // Cleared first, so that each early return leaves null. A JSON null counts as an empty
    // setting, not an error.
    v.reset();
    if (engine::json::IsNull(j)) {
        return;
    }
    const engine::json::Json* type = engine::json::Member(j, "type");
    if (type == nullptr || !engine::json::IsString(*type)) {
        ctx.Error("a curve-move setting needs its \"type\"");
        return;
    }
    std::string typeName;
    engine::json::Read(*type, typeName, ctx);
    const SettingKind* kind = FindKind(typeName);
    if (kind == nullptr) {
        ctx.Error("unknown curve-move setting type " + engine::json::Describe(*type));
        return;
    }
    v = kind->make();
    kind->read(j, *v, ctx);
}

void Write(engine::json::Json& j, const std::shared_ptr<CurveMoveSettingBase>& v, engine::json::WriteContext& ctx)
{
    if (!v) {
        engine::json::SetNull(j);
        return;
    }
    const SettingKind* kind = FindKind(v->TypeName());
    if (kind == nullptr) {
        engine::json::SetNull(j);
        return;
    }
    kind->write(j, *v, ctx);
    engine::json::Write(engine::json::SetMember(j, "type"), v->TypeName(), ctx);
}

} // namespace ArcadeFramework
