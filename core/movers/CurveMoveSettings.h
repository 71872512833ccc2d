#pragma once

#include "engine/base/Fields.h"
#include "engine/base/OrderedMap.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace ArcadeFramework {

/// Base of the settings of one curve mover. In data a setting is an object naming its kind:
/// `{"type": "ArcadeFramework.ParabolaMoveSetting", "dHeight": 2, "gravity": -12}`.
class CurveMoveSettingBase
{
public:
    virtual ~CurveMoveSettingBase() = default;
    /// The kind's qualified name.
    virtual std::string TypeName() const = 0;
};

/// Settings of a LineMove.
class LineMoveSetting : public CurveMoveSettingBase
{
public:
    std::string TypeName() const override { return "ArcadeFramework.LineMoveSetting"; }
    /// Speed, units a second.
    float speed = 10.0f;
    ENGINE_FIELDS(LineMoveSetting, speed)
};

/// Settings of a ParabolaMove.
class ParabolaMoveSetting : public CurveMoveSettingBase
{
public:
    std::string TypeName() const override { return "ArcadeFramework.ParabolaMoveSetting"; }
    /// Height of the apex above the higher of start and target.
    float dHeight = 1.0f;
    /// Acceleration along the world up axis.
    float gravity = -10.0f;
    ENGINE_FIELDS(ParabolaMoveSetting, dHeight, gravity)
};

/// A data asset of named curve-mover settings, written by the authoring tools (`.asset.json`).
class CurveMoveSettings : public engine::ScriptableObject
{
public:
    /// The settings by name.
    engine::OrderedMap<std::string, std::shared_ptr<CurveMoveSettingBase>> _curveMoveSettingDic;

    /// Every setting kind the map may hold, by qualified name.
    static std::vector<std::string> GetFilteredTypeList();
    /// A new setting of a kind named by GetFilteredTypeList, or null for an unknown name.
    static std::shared_ptr<CurveMoveSettingBase> CreateSetting(std::string_view typeName);

    ENGINE_FIELDS(CurveMoveSettings, _curveMoveSettingDic)
};

/// Reads a setting of the kind its "type" member names; an unknown or missing kind is an error and leaves null.
void Read(const engine::json::Json& j, std::shared_ptr<CurveMoveSettingBase>& v, engine::json::ReadContext& ctx);
/// Writes a setting with its "type" member.
void Write(engine::json::Json& j, const std::shared_ptr<CurveMoveSettingBase>& v, engine::json::WriteContext& ctx);

} // namespace ArcadeFramework
