#include "game/config/TrunConfigMgr.h"

#include "game/config/ConfigTable.h"
#include "platform/assets/Files.h"

namespace Tarnwood {

void TrunConfigMgr::Init()
{
    ReadFile();
}

void TrunConfigMgr::ReadFile()
{
    ConfigTable::Guard(ConfigTable::Form::A, Files::trunConfig, [this] {
        ConfigRows<TrunConfig> rows = ConfigTable::Read<TrunConfig>(Files::trunConfig);
        ConfigTable::TotalWeight(rows, Files::trunConfig, [](const TrunConfig& r) { return r.weight; });
        _configList = std::move(rows);
    });
}

std::shared_ptr<const TrunConfig> TrunConfigMgr::GetTrunConfig(int id) const
{
    return ConfigTable::First(_configList, [&](const TrunConfig& r) { return r.id == id; });
}

} // namespace Tarnwood
