// The table codec: any text as a configuration text (enciphered with the table key, or plain JSON) decoded into
// rows of real tables, and the same text enciphered first, so that whatever a deciphered table holds is read too.

#include "game/config/rows/RewardConfig.h"
#include "game/config/rows/ShopGoodsConfig.h"
#include "game/config/rows/StageConfig.h"
#include "game/config/rows/WeaponConfig.h"
#include "platform/codec/JsonSerializerAPI.h"
#include "platform/codec/StringEncryption.h"
#include "settings/BuildSettings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class Row> void Decode(std::string_view text)
{
    try {
        const auto rows = JsonSerializerAPI::Deserialize<std::vector<Row>>(text);
        // What was read writes back, as the table tools do.
        (void)JsonSerializerAPI::Serialize(rows, false, false);
    } catch (const JsonSerializerException&) {
    }
    try {
        (void)JsonSerializerAPI::DeserializePlain<std::vector<Row>>(text);
    } catch (const JsonSerializerException&) {
    }
}

void DecodeAll(std::string_view text)
{
    Decode<Tarnwood::StageConfig>(text);
    Decode<Tarnwood::WeaponConfig>(text);
    Decode<Tarnwood::ShopGoodsConfig>(text);
    Decode<Tarnwood::RewardConfig>(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    DecodeAll(text);
    DecodeAll(StringEncryption::EncryptDES(text, settings::TableDesKey()));
    return 0;
}
