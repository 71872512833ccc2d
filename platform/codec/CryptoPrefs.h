#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// Raised when stored preferences text does not decipher: not Base64, or not a whole number of cipher blocks.
class CryptographicException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// An encrypting wrapper over the preferences store (engine::Preferences::Shared()) that hides keys and values:
/// each key is stored under its MD5 digest and each value as Base64 text of AES-256-CBC with zero padding, under
/// the build's preferences key and IV. Values that end in NUL characters lose them on the way back (zero padding
/// cannot tell them apart). Main thread only.
///
///     CryptoPrefs::SetInt("coins", 42);
///     int coins = CryptoPrefs::GetInt("coins", 0);
class CryptoPrefs
{
public:
    /// The MD5 digest of the UTF-8 bytes of `key`, as 32 lower-case hex digits.
    static std::string GetHash(std::string_view key);

    /// Stores Encrypt(val) under GetHash(key).
    static void SetString(std::string_view key, std::string_view val);
    /// The deciphered text under GetHash(key); `defaultValue` when the key is missing or the stored text equals
    /// it. Throws engine::FormatException or CryptographicException when the stored text does not decipher.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// SetString of the number's text.
    static void SetInt(std::string_view key, int val);
    /// SetString of the number's shortest round-trip text.
    static void SetFloat(std::string_view key, float val);
    /// GetString(key, text of defaultValue) read as an integer; 0 when the text is not one. Throws as GetString.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// GetString(key, text of defaultValue) read as a float; 0 when the text is not one. Throws as GetString.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Whether GetHash(key) holds a value.
    static bool HasKey(std::string_view key);
    /// Removes GetHash(key).
    static void DeleteKey(std::string_view key);
    /// Removes every key of the store (not only the wrapper's).
    static void DeleteAll();
    /// Writes the store to its file.
    static void Save();

    /// Base64 text of AES-256-CBC with zero padding of the UTF-8 bytes of `rawString`.
    static std::string Encrypt(std::string_view rawString);
    /// Reverse of Encrypt, with trailing NUL characters removed. Throws engine::FormatException for text that is
    /// not Base64 and CryptographicException for cipher text that is not a whole number of blocks.
    static std::string Decrypt(std::string_view encString);
};
