/*
 * Checks that preferences written through CryptoPrefs come back unchanged while the
 * engine::Preferences store beneath holds hashed keys and enciphered values. The fixture points
 * the engine at a temporary folder and empties the shared store around each test, so no entry
 * carries over. Some tests go past CryptoPrefs to the store itself and use GetHash to find an
 * entry, which ties them to the stored form as well as to the public calls.
 */
#include "platform/codec/CryptoPrefs.h"

#include "PlatformTestSupport.h"
#include "engine/base/Format.h"
#include "engine/device/Paths.h"
#include "engine/device/Preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A preferences store of its own in a temporary data folder.
class CryptoPrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine::Paths::SetPersistentDataPath(folder_.Path());
        engine::Preferences::Shared().DeleteAll();
    }
    void TearDown() override
    {
        // The member folder_ is destroyed only after TearDown, so the folder still exists while
        // the store is emptied.
        engine::Preferences::Shared().DeleteAll();
        engine::Paths::SetPersistentDataPath({});
    }

    platform_test::TempFolder folder_;
};

} // namespace

TEST_F(CryptoPrefsTest, TextsRoundTripThroughTheCipher)
{
    const std::string texts[] = {"",           "a", "exactly sixteen!", "金币 coins 100 🪙", std::string(40, 'x'),
                                 "tab\tline\n"};
    for (const std::string& text : texts) {
        CryptoPrefs::SetString("key", text);
        EXPECT_EQ(CryptoPrefs::GetString("key", "default"), text) << text;
        EXPECT_EQ(CryptoPrefs::Decrypt(CryptoPrefs::Encrypt(text)), text) << text;
    }
    // Zero padding cannot tell a value's own trailing NULs from padding.
    CryptoPrefs::SetString("nul", std::string("end\0\0", 5));
    EXPECT_EQ(CryptoPrefs::GetString("nul"), "end");
    EXPECT_EQ(CryptoPrefs::Encrypt("").size(), 0u) << "no block for no bytes";
    // Base64 turns 16 bytes into 6 groups of 4 characters, 24 in all. A further padding block
    // would make 32 bytes and 44 characters.
    EXPECT_EQ(CryptoPrefs::Encrypt("exactly sixteen!").size(), 24u) << "one block, no padding block";
}

TEST_F(CryptoPrefsTest, NumbersAndDefaults)
{
    EXPECT_EQ(CryptoPrefs::GetInt("never set", 7), 7);
    EXPECT_FLOAT_EQ(CryptoPrefs::GetFloat("never set", 2.5f), 2.5f);
    EXPECT_EQ(CryptoPrefs::GetString("never set", "fallback"), "fallback");
    EXPECT_FALSE(CryptoPrefs::HasKey("never set"));

    CryptoPrefs::SetInt("level", 42);
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int before the minus applies.
    CryptoPrefs::SetInt("debt", -2147483647 - 1);
    CryptoPrefs::SetFloat("volume", 0.35f);
    CryptoPrefs::SetString("name", "not a number");
    EXPECT_EQ(CryptoPrefs::GetInt("level", 0), 42);
    EXPECT_EQ(CryptoPrefs::GetInt("debt", 0), -2147483647 - 1);
    EXPECT_FLOAT_EQ(CryptoPrefs::GetFloat("volume", 0.0f), 0.35f);
    // The default stands in only for a missing key. A key that exists but holds other text gives
    // 0, not the 5 passed here.
    EXPECT_EQ(CryptoPrefs::GetInt("name", 5), 0) << "text that is no number reads as 0";
    EXPECT_EQ(CryptoPrefs::GetInt("volume", 5), 0) << "a float's text is no integer";

    CryptoPrefs::DeleteKey("level");
    EXPECT_FALSE(CryptoPrefs::HasKey("level"));
    EXPECT_EQ(CryptoPrefs::GetInt("level", 3), 3);
}

TEST_F(CryptoPrefsTest, TheStoreHoldsNoReadableKeyOrValue)
{
    CryptoPrefs::SetString("playerName", "Robin");
    // The file is read from disk further down, so the entries have to be written out first.
    CryptoPrefs::Save();
    engine::Preferences& store = engine::Preferences::Shared();
    EXPECT_FALSE(store.HasKey("playerName"));
    const std::string hashed = CryptoPrefs::GetHash("playerName");
    ASSERT_TRUE(store.HasKey(hashed));
    // Comparing with a second Encrypt call works because the same text enciphers to the same
    // result each time.
    EXPECT_EQ(store.GetString(hashed), CryptoPrefs::Encrypt("Robin"));

    const std::string file = platform_test::ReadFileText(store.File());
    EXPECT_EQ(file.find("playerName"), std::string::npos);
    EXPECT_EQ(file.find("Robin"), std::string::npos);
    EXPECT_NE(file.find(hashed), std::string::npos);
}

TEST_F(CryptoPrefsTest, StoredTextThatDoesNotDecipherFailsToTheCaller)
{
    engine::Preferences& store = engine::Preferences::Shared();
    store.SetString(CryptoPrefs::GetHash("broken"), "not base64 !");
    // The two stages fail with different types: text that is not Base64 raises FormatException,
    // and Base64 of a length the cipher cannot take raises CryptographicException. The default is
    // returned in neither case.
    EXPECT_THROW(CryptoPrefs::GetString("broken", "x"), engine::FormatException);
    store.SetString(CryptoPrefs::GetHash("short"), "AAAA"); // 3 bytes: no whole block
    EXPECT_THROW(CryptoPrefs::GetInt("short", 1), CryptographicException);
    EXPECT_THROW(CryptoPrefs::Decrypt("QUJD"), CryptographicException);
}
