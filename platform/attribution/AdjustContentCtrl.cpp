#include "platform/attribution/AdjustContentCtrl.h"

#include "engine/resources/Asset.h"
#include "platform/assets/AssetLoader.h"
#include "platform/codec/JsonSerializerAPI.h"
#include "platform/sdk/PlatformFactory.h"

#include <stdexcept>

namespace Foundation {

namespace {

constexpr const char* kTablePath = "JsonData/AdjustContentData";

} // namespace

void AdjustContentCtrl::Init()
{
    ReadFile();
}

void AdjustContentCtrl::ReadFile()
{
    const std::shared_ptr<engine::TextAsset> asset = AssetLoader::Load<engine::TextAsset>(kTablePath);
    if (!asset) {
        throw std::runtime_error(std::string("The table ") + kTablePath + " is missing.");
    }
    _adjustDataList = JsonSerializerAPI::Deserialize<std::vector<AdjustContentData>>(asset->Text());
    for (const AdjustContentData& row : _adjustDataList) {
        _adjustDataDic[row.Type].push_back(row);
    }
}

std::optional<std::string> AdjustContentCtrl::GetToken(AdjustContentType adjustContentType, int param1,
                                                       int param2) const
{
    const auto rows = _adjustDataDic.find(static_cast<int>(adjustContentType));
    if (rows == _adjustDataDic.end()) {
        return std::nullopt;
    }
    for (const AdjustContentData& row : rows->second) {
        if (row.Parameter1 == param1 && row.Parameter2 == param2) {
            return row.AndroidToken;
        }
    }
    return std::string();
}

void AdjustContentCtrl::Check(AdjustContentType adjustContentType, int param1, int param2, bool isSetOrderId) const
{
    const std::optional<std::string> token = GetToken(adjustContentType, param1, param2);
    if (token && !token->empty()) {
        PlatformFactory::Instance().AdjustEvent(*token, isSetOrderId);
    }
}

} // namespace Foundation
