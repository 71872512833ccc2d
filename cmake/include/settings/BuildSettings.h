#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// Values fixed when the game is built (cmake/Settings.cmake). Never log them.
namespace settings {

/// The 8-character DES key of the configuration tables.
std::string_view TableDesKey();
/// The 8-byte DES initialisation vector of the configuration tables.
const std::array<uint8_t, 8>& TableDesIv();
/// The password of the save file (32 lowercase hexadecimal characters).
std::string_view SavePassword();
/// The 32-character AES-256 key of the encrypting preferences wrapper (its UTF-8 bytes are the key).
std::string_view PrefsAesKey();
/// The AES initialisation vector of the encrypting preferences wrapper: 24 characters of Base64 (16 bytes).
std::string_view PrefsAesIv();
/// The SNTP server asked for the network time.
std::string_view NtpHost();
/// The public-address echo service as "host" or "host:port" (port 8100 unless given); empty when there is none.
std::string_view HostIpService();

} // namespace settings
