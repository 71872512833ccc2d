#include "platform/codec/CryptoPrefs.h"

#include "engine/base/Format.h"
#include "engine/device/Crypto.h"
#include "engine/device/Preferences.h"
#include "settings/BuildSettings.h"

#include <stdexcept>

namespace {

namespace crypto = engine::crypto;

// The key and IV as the cipher takes them, read once from the build settings.
struct Secrets
{
    crypto::Bytes key;
    crypto::Bytes iv;
};

const Secrets& TheSecrets()
{
    static const Secrets secrets = [] {
        Secrets s;
        const std::string_view key = settings::PrefsAesKey();
        s.key.assign(key.begin(), key.end());
        // Settings.cmake checks the form, so a failure here is a broken build.
        s.iv = crypto::Base64Decode(settings::PrefsAesIv()).value_or(crypto::Bytes{});
        if (s.key.size() != 32 || s.iv.size() != 16) {
            throw std::logic_error("CryptoPrefs: the build's preferences key or IV has the wrong size");
        }
        return s;
    }();
    return secrets;
}

engine::Preferences& Store()
{
    return engine::Preferences::Shared();
}

} // namespace

std::string CryptoPrefs::GetHash(std::string_view key)
{
    const auto digest = crypto::Md5(crypto::AsBytes(key));
    return crypto::ToHex(digest, false);
}

void CryptoPrefs::SetString(std::string_view key, std::string_view val)
{
    Store().SetString(GetHash(key), Encrypt(val));
}

std::string CryptoPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string stored = Store().GetString(GetHash(key), defaultValue);
    if (stored == defaultValue) {
        return stored;
    }
    return Decrypt(stored);
}

void CryptoPrefs::SetInt(std::string_view key, int val)
{
    SetString(key, engine::ToString(val));
}

void CryptoPrefs::SetFloat(std::string_view key, float val)
{
    SetString(key, engine::ToString(val));
}

int CryptoPrefs::GetInt(std::string_view key, int defaultValue)
{
    int value = 0;
    engine::TryParse(GetString(key, engine::ToString(defaultValue)), value);
    return value;
}

float CryptoPrefs::GetFloat(std::string_view key, float defaultValue)
{
    float value = 0.0f;
    engine::TryParse(GetString(key, engine::ToString(defaultValue)), value);
    return value;
}

bool CryptoPrefs::HasKey(std::string_view key)
{
    return Store().HasKey(GetHash(key));
}

void CryptoPrefs::DeleteKey(std::string_view key)
{
    Store().DeleteKey(GetHash(key));
}

void CryptoPrefs::DeleteAll()
{
    Store().DeleteAll();
}

void CryptoPrefs::Save()
{
    Store().Save();
}

std::string CryptoPrefs::Encrypt(std::string_view rawString)
{
    const Secrets& s = TheSecrets();
    const auto cipher = crypto::AesCbcEncrypt(crypto::AsBytes(rawString), s.key, s.iv, crypto::Padding::Zero);
    if (!cipher) {
        throw CryptographicException("CryptoPrefs: the text could not be enciphered.");
    }
    return crypto::Base64Encode(*cipher);
}

std::string CryptoPrefs::Decrypt(std::string_view encString)
{
    const auto cipher = crypto::Base64Decode(encString);
    if (!cipher) {
        throw engine::FormatException("The input is not a valid Base-64 string as it contains a non-base 64 character, "
                                      "more than two padding characters, or an illegal character among the padding "
                                      "characters.");
    }
    const Secrets& s = TheSecrets();
    const auto plain = crypto::AesCbcDecrypt(*cipher, s.key, s.iv, crypto::Padding::Zero);
    if (!plain) {
        throw CryptographicException("The input data is not a complete block.");
    }
    std::string text = crypto::AsText(*plain);
    const size_t end = text.find_last_not_of('\0');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
