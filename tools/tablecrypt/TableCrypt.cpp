#include "tools/tablecrypt/TableCrypt.h"

#include "engine/device/Crypto.h"

#include <nlohmann/json.hpp>

namespace tools {

std::optional<std::string> EncipherTable(std::string_view json, std::string_view key, const std::array<uint8_t, 8>& iv)
{
    if (key.size() != 8) {
        return std::nullopt;
    }
    std::optional<engine::crypto::Bytes> cipher = engine::crypto::DesCbcEncrypt(
        engine::crypto::AsBytes(json), engine::crypto::AsBytes(key), engine::crypto::ByteView(iv.data(), iv.size()));
    if (!cipher) {
        return std::nullopt;
    }
    return engine::crypto::Base64Encode(*cipher);
}

bool CheckJson(std::string_view text, std::string& error)
{
    try {
        [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) { // a syntax error, or a number beyond a double
        error = e.what();
        return false;
    }
}

} // namespace tools
