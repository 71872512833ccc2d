#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Fields.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Foundation {

/// Milestones of the player that the attribution service counts. The table may hold other numbers too.
enum class AdjustContentType
{
    None = 0,
    SecondDayLogin = 1,
    PassLevel = 2,
    FirstDayWatchAd = 3,
    SecondDayWatchAd = 4,
};

/// One row of "JsonData/AdjustContentData": a milestone (type and two parameters) and its tokens.
struct AdjustContentData
{
    int Id = 0;
    int Type = 0;
    int Parameter1 = 0;
    int Parameter2 = 0;
    /// The token on the other mobile platform (not sent here).
    std::string IOSToken;
    /// The token sent.
    std::string AndroidToken;

    ENGINE_FIELDS(AdjustContentData, Id, Type, Parameter1, Parameter2, IOSToken, AndroidToken)
};

/// Maps a milestone to the attribution token of the release's table and sends it through the SDK bridge when the
/// milestone is reported. The table is release data; this build ships it without rows. Main thread only.
class AdjustContentCtrl : public Singleton<AdjustContentCtrl>
{
public:
    /// ReadFile().
    void Init() override;
    /// Reads the table and appends each row to its type's list (lists are not emptied first). Throws
    /// std::runtime_error when the table is missing and JsonSerializerException when it does not read.
    void ReadFile();
    /// The token of the first row of the type with both parameters: empty when the type has rows but none
    /// matches, none when the type has no rows.
    std::optional<std::string> GetToken(AdjustContentType adjustContentType, int param1, int param2) const;
    /// Sends the milestone's token through the bridge (PlatformFactory::AdjustEvent) when it has a non-empty one.
    void Check(AdjustContentType adjustContentType, int param1, int param2, bool isSetOrderId = false) const;

    /// The rows in table order.
    const std::vector<AdjustContentData>& Rows() const { return _adjustDataList; }

private:
    friend class Singleton<AdjustContentCtrl>;
    AdjustContentCtrl() = default;

    std::vector<AdjustContentData> _adjustDataList;
    std::map<int, std::vector<AdjustContentData>> _adjustDataDic;
};

} // namespace Foundation
