# Build settings: secrets and hosts that the game reads at run time. Their defaults live here, in one place;
# override them with -D on the cmake command line for a shipping build. The values are compiled into
# generated/BuildSettings.cpp and never appear in the code that uses them.

set(TARNWOOD_TABLE_DES_KEY "Tw7#kq2L" CACHE STRING "8-character DES key of the configuration tables")
set(TARNWOOD_TABLE_DES_IV "0x5A,0x3C,0x91,0x07,0xE2,0x6B,0xD4,0x18" CACHE STRING "8-byte DES IV of the configuration tables, as C byte literals")
set(TARNWOOD_SAVE_PASSWORD "3f9c2a7d5e1b4c8a9d0e6f2b7a4c1d3e" CACHE STRING "Password of the save file: 32 lowercase hex characters")
set(TARNWOOD_PREFS_AES_KEY "qk0L1PSaKCFQPl4ULNqmvsctlOXrzr0K" CACHE STRING "32-character AES-256 key of the encrypting preferences wrapper")
set(TARNWOOD_PREFS_AES_IV "wNVKCcdo8C0eWEQB3LgQxQ==" CACHE STRING "AES IV of the encrypting preferences wrapper: 24 characters of Base64 (16 bytes)")
set(TARNWOOD_NTP_HOST "pool.ntp.org" CACHE STRING "SNTP server asked for the network time")
set(TARNWOOD_HOST_IP_SERVICE "" CACHE STRING "host[:port] of the public-address echo service (port 8100 unless given); empty: none is asked")

string(LENGTH "${TARNWOOD_SAVE_PASSWORD}" _pwlen)
if(NOT TARNWOOD_SAVE_PASSWORD MATCHES "^[0-9a-f]+$" OR NOT _pwlen EQUAL 32)
  message(FATAL_ERROR "TARNWOOD_SAVE_PASSWORD must be 32 lowercase hexadecimal characters")
endif()
string(LENGTH "${TARNWOOD_TABLE_DES_KEY}" _keylen)
if(NOT _keylen EQUAL 8)
  message(FATAL_ERROR "TARNWOOD_TABLE_DES_KEY must be 8 characters")
endif()

# Both end up in a C string literal: no quotes or backslashes.
string(LENGTH "${TARNWOOD_PREFS_AES_KEY}" _keylen)
if(NOT _keylen EQUAL 32 OR NOT TARNWOOD_PREFS_AES_KEY MATCHES "^[A-Za-z0-9_!#%*+,./:;=?@^~-]+$")
  message(FATAL_ERROR "TARNWOOD_PREFS_AES_KEY must be 32 characters (letters, digits, _!#%*+,./:;=?@^~-)")
endif()
string(LENGTH "${TARNWOOD_PREFS_AES_IV}" _ivlen)
if(NOT _ivlen EQUAL 24 OR NOT TARNWOOD_PREFS_AES_IV MATCHES "^[A-Za-z0-9+/]+==$")
  message(FATAL_ERROR "TARNWOOD_PREFS_AES_IV must be 24 characters of Base64 that decode to 16 bytes")
endif()

if(NOT TARNWOOD_HOST_IP_SERVICE MATCHES "^([A-Za-z0-9.-]+(:[0-9]+)?)?$")
  message(FATAL_ERROR "TARNWOOD_HOST_IP_SERVICE must be empty, a host name or address, or host:port")
endif()

# The settings as a small library: BuildSettings.h declares them, the generated source defines them.
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
add_library(build_settings STATIC ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp)
target_include_directories(build_settings PUBLIC ${CMAKE_SOURCE_DIR}/cmake/include)
