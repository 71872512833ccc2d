/*
 * Checks reading and writing of JSON tables, plain and enciphered, together with the DES and MD5
 * helpers they are tested alongside. One table exists both as JSON text and as C++ rows, so that a
 * read is compared with the expected result in one step. Deserialize first tries to decipher its
 * input and goes on with the text as it stands when that fails. An Info line reading "catch" marks
 * that second path, and the tests count those lines to tell which path was taken.
 */
#include "platform/codec/JsonSerializerAPI.h"
#include "platform/codec/CryptoPrefs.h"
#include "platform/codec/StringEncryption.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Log.h"
#include "engine/base/OrderedMap.h"
#include "settings/BuildSettings.h"
#include "tools/tablecrypt/TableCrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values leave out 2, so a number in the JSON has to be matched by value and not by position:
// 3 reads as Boss, although Boss stands at position 2 counted from 0.
enum class RowKind
{
    Normal = 0,
    Snipe = 1,
    Boss = 3,
};
ENGINE_ENUM_NAMES(RowKind, Normal, Snipe, Boss)

struct TestRow
{
    // The defaults are part of the expected results: a column missing from the JSON leaves its
    // field as set here, as in the table row that gives only an id.
    int id = 0;
    std::string name;
    float speed = 0.0f;
    bool isBoss = false;
    RowKind kind = RowKind::Normal;
    ENGINE_FIELDS(TestRow, id, name, speed, isBoss, kind)

    bool operator==(const TestRow&) const = default;
};

// Row 1 gives the kind by name. Row 2 gives it by number and adds a column without a field, which
// is passed over without an error. Row 3 leaves out everything but the id.
const char* const kTableJson = R"([
  {"id": 1, "name": "Gate", "speed": 1.5, "isBoss": false, "kind": "Snipe"},
  {"id": 2, "name": "桥头 ☕ 🎯", "speed": -0.25, "isBoss": true, "kind": 3, "unknownColumn": 9},
  {"id": 3}
])";

// These rows must stay in step with kTableJson, in the same order. The speeds 1.5 and -0.25 are
// exact in binary, so the defaulted comparison can test floats for equality.
const std::vector<TestRow> kTableRows = {
    {1, "Gate", 1.5f, false, RowKind::Snipe},
    {2, "桥头 ☕ 🎯", -0.25f, true, RowKind::Boss},
    {3, "", 0.0f, false, RowKind::Normal},
};

// The table as the build's table step writes it into the assets.
std::string EncipheredByTheBuild(std::string_view json)
{
    // The key and initial vector come from the build settings, so reading the result back also
    // shows that Deserialize uses the same pair.
    return tools::EncipherTable(json, settings::TableDesKey(), settings::TableDesIv()).value();
}

// Counts the Info lines that are exactly "catch". The capture has to exist before the call under
// test, and a count covers everything since the capture began.
size_t CatchLines(const engine::LogCapture& log)
{
    size_t n = 0;
    for (const std::string& line : log.Texts(engine::LogLevel::Info)) {
        n += line == "catch" ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(JsonSerializerAPITest, EncipheredAndPlainTablesReadToTheSameRowsAndOnlyPlainLogsCatch)
{
    engine::LogCapture log;
    const auto enciphered = JsonSerializerAPI::Deserialize<std::vector<TestRow>>(EncipheredByTheBuild(kTableJson));
    EXPECT_EQ(enciphered, kTableRows);
    EXPECT_EQ(CatchLines(log), 0u);

    const auto plain = JsonSerializerAPI::Deserialize<std::vector<TestRow>>(kTableJson);
    EXPECT_EQ(plain, kTableRows);
    // The capture spans both reads, so the total of 1 belongs to the plain table alone; the
    // enciphered one had left it at 0.
    EXPECT_EQ(CatchLines(log), 1u) << "a plain table is read after one \"catch\" line";
    EXPECT_FALSE(log.Any(engine::LogLevel::Warning));
}

TEST(JsonSerializerAPITest, EncipheringThenDecipheringGivesBackTheText)
{
    const std::string key(settings::TableDesKey());
    engine::LogCapture log;
    for (const std::string& text : std::vector<std::string>{"", "a", "exactly8", "[{\"id\":1}]", "中文与表情 🎯 ünïcödé",
                                                            std::string(1000, 'x')}) {
        const std::string cipher = StringEncryption::EncryptDES(text, key);
        // This holds for the empty text too, so DES padding adds a block even where there are no
        // bytes, unlike CryptoPrefs::Encrypt, which returns nothing for nothing.
        EXPECT_NE(cipher, text);
        EXPECT_EQ(cipher.size() % 4, 0u) << "Base64 of whole blocks";
        EXPECT_EQ(StringEncryption::DecryptDES(cipher, key), text);
    }
    EXPECT_EQ(CatchLines(log), 0u);

    // Base64 broken into lines, as some tools write it, still deciphers.
    const std::string cipher = StringEncryption::EncryptDES(std::string(200, 'y'), key);
    std::string wrapped;
    for (size_t i = 0; i < cipher.size(); i += 76) {
        // The substr call stops at the end of the text, so the last line may be shorter than 76
        // characters. It ends in a line break as well, which the decoder has to skip.
        wrapped += cipher.substr(i, 76) + "\r\n";
    }
    EXPECT_EQ(StringEncryption::DecryptDES(wrapped, key), std::string(200, 'y'));
    EXPECT_EQ(CatchLines(log), 0u);

    // Only the first 8 characters of the key are used for enciphering.
    EXPECT_EQ(StringEncryption::DecryptDES(StringEncryption::EncryptDES("same", key + "tail"), key), "same");
}

TEST(JsonSerializerAPITest, EncipheringWithoutAnUsableKeyReturnsTheTextUnchanged)
{
    engine::LogCapture log;
    // The last key is long enough but not usable: its first 8 characters contain four Cyrillic
    // letters of two bytes each, 12 bytes in UTF-8. Counting bytes instead of characters would
    // take those four letters as a complete 8-byte key, and the text would come back enciphered.
    for (const char* key : {"", "short", "1234567", "ключ-long-enough"}) {
        EXPECT_EQ(StringEncryption::EncryptDES("plain text", key), "plain text") << key;
    }
    EXPECT_TRUE(log.Entries().empty()) << "no log line";
}

TEST(JsonSerializerAPITest, TextThatDoesNotDecipherComesBackUnchangedWithCatch)
{
    const std::string key(settings::TableDesKey());
    // This key has 8 characters, so the text really is enciphered, and reading it fails because of
    // the key and not because of the form of the text.
    const std::string otherKeyCipher = StringEncryption::EncryptDES("[{\"id\":1,\"name\":\"x\"}]", "Other#K1");
    struct Case
    {
        const char* what;
        std::string text;
        std::string key;
    };
    // Each text gets past a different part of the checks. Eight Base64 characters with one padding
    // sign hold 5 bytes, short of the 8-byte DES block. In the third case only the first character
    // is replaced, so the length still fits.
    const Case cases[] = {
        {"plain JSON", "[{\"id\":1}]", key},
        {"Base64 of bytes that are not whole blocks", "aGVsbG8=", key},
        {"a character outside the alphabet", "*" + StringEncryption::EncryptDES("abc", key).substr(1), key},
        {"padding in the middle", "AAAA=AAAAAAAAAA=", key},
        {"empty text", "", key},
        {"a key that is not 8 bytes", StringEncryption::EncryptDES("abc", key), "1234567"},
    };
    for (const Case& c : cases) {
        // A capture per case keeps the expected count at 1 whatever the cases before it logged.
        engine::LogCapture log;
        EXPECT_EQ(StringEncryption::DecryptDES(c.text, c.key), c.text) << c.what;
        EXPECT_EQ(CatchLines(log), 1u) << c.what;
    }

    // Enciphered with another key: padding fails, the text is handed on and is no JSON.
    engine::LogCapture log;
    // Whether a wrong key shows up as bad padding depends on the bytes that come out, so changing
    // this key or text can change the path taken.
    EXPECT_THROW(JsonSerializerAPI::Deserialize<std::vector<TestRow>>(otherKeyCipher), JsonSerializerException);
    EXPECT_EQ(CatchLines(log), 1u);
}

TEST(JsonSerializerAPITest, BrokenTablesThrowWithTheParserOrReaderMessage)
{
    engine::LogCapture log;
    try {
        JsonSerializerAPI::Deserialize<std::vector<TestRow>>("[{\"id\": 1,]");
        FAIL() << "a syntax error throws";
    } catch (const JsonSerializerException& e) {
        EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
    }
    try {
        JsonSerializerAPI::Deserialize<std::vector<TestRow>>(
            EncipheredByTheBuild(R"([{"id": 1}, {"id": "two"}, {"id": 3, "isBoss": 5}, {"id": null}])"));
        FAIL() << "a value that does not fit its field throws";
    } catch (const JsonSerializerException& e) {
        // The reader goes through the whole list and joins its findings with "; " instead of
        // stopping at the first. Indexes count from 0, so the row with "two" is [1], and the good
        // row [0] is not mentioned. A null is an error, while a missing id would leave the
        // default.
        EXPECT_EQ(std::string(e.what()), "[1].id: expected an integer, found string \"two\"; "
                                         "[2].isBoss: expected true or false, found number 5; "
                                         "[3].id: expected an integer, found null");
    }
    EXPECT_THROW(JsonSerializerAPI::Deserialize<std::vector<TestRow>>(R"({"id": 1})"), JsonSerializerException)
        << "a table is a list";
    EXPECT_THROW(JsonSerializerAPI::Deserialize<std::vector<TestRow>>(R"([{"kind": "Dragon"}])"),
                 JsonSerializerException)
        << "an enumeration value that names no member";
    EXPECT_FALSE(log.Any(engine::LogLevel::Error)) << "the caller reports the failure, once";
}

TEST(JsonSerializerAPITest, PlainReadingNeitherDeciphersNorChecksTheValues)
{
    engine::LogCapture log;
    const auto rows = JsonSerializerAPI::DeserializePlain<std::vector<TestRow>>(R"([{"id": "x", "name": "kept"}])");
    ASSERT_EQ(rows.size(), 1u);
    // The text "x" does not fit an int, so the field keeps its default of 0 and the rest of the
    // row is still read. Deserialize would throw for the same input.
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].name, "kept");
    EXPECT_EQ(CatchLines(log), 0u);
    // Leniency ends at the syntax: with no deciphering step, the Base64 text reaches the parser as
    // it is.
    EXPECT_THROW(JsonSerializerAPI::DeserializePlain<std::vector<TestRow>>(EncipheredByTheBuild(kTableJson)),
                 JsonSerializerException);
}

TEST(JsonSerializerAPITest, AnalyticsMapsWriteCompactObjectsInInsertionOrder)
{
    using Map = engine::OrderedMap<std::string, std::string>;
    struct Case
    {
        Map map;
        const char* json;
    };
    // The keys z, a, m come out in that order, which neither ascending nor descending sorting
    // would give. The third case keeps the blank at the end of a value, escapes the quote and the
    // backslash, and writes the Chinese characters as they are.
    const Case cases[] = {
        {{}, "{}"},
        {{{"win", "12"}}, R"({"win":"12"})"},
        {{{"join", "old:7"}, {"ad_pos", "leveldoublerewards "}, {"a", "引号\"与\\"}},
         R"({"join":"old:7","ad_pos":"leveldoublerewards ","a":"引号\"与\\"})"},
        {{{"z", "1"}, {"a", "2"}, {"m", "3"}}, R"({"z":"1","a":"2","m":"3"})"},
    };
    for (const Case& c : cases) {
        // The two flags ask for line breaks with indentation and for enciphering; both are off
        // here.
        EXPECT_EQ(JsonSerializerAPI::Serialize(c.map, false, false), c.json);
    }
}

TEST(JsonSerializerAPITest, SerializedRowsReadBackPrettyOrEnciphered)
{
    const std::string pretty = JsonSerializerAPI::Serialize(kTableRows, true, false);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_NE(pretty.find("\"kind\": \"Snipe\""), std::string::npos) << "enumerations by name";
    EXPECT_EQ(JsonSerializerAPI::Deserialize<std::vector<TestRow>>(pretty), kTableRows);

    const std::string cipher = JsonSerializerAPI::Serialize(kTableRows, false, true);
    EXPECT_EQ(cipher.find('{'), std::string::npos) << "enciphered";
    engine::LogCapture log;
    EXPECT_EQ(JsonSerializerAPI::Deserialize<std::vector<TestRow>>(cipher), kTableRows);
    // No "catch" line means the text was deciphered and not merely passed on to the parser.
    EXPECT_EQ(CatchLines(log), 0u);
}

TEST(JsonSerializerAPITest, HashesAreStandardMd5Digests)
{
    EXPECT_EQ(CryptoPrefs::GetHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CryptoPrefs::GetHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CryptoPrefs::GetHash("中文"), "a7bac2239fcdcb3a067903d8077c4a07");

    struct Case
    {
        const char* text;
        const char* charset;
        const char* digest;
    };
    // The digest is taken over the bytes of the text in the named charset. So "abc" gives one
    // digest in UTF-8 and ASCII, and two others for the UTF-16 names. Upper and lower case in
    // "utf-8" make no difference.
    const Case cases[] = {
        {"abc", "utf-8", "900150983cd24fb0d6963f7d28e17f72"},
        {"abc", "UTF-8", "900150983cd24fb0d6963f7d28e17f72"},
        {"abc", "ascii", "900150983cd24fb0d6963f7d28e17f72"},
        {"abc", "utf-16", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"abc", "utf-16BE", "fc48464a2559ee604be70382c39c6687"},
        {"中文", "unicode", "73c6c8cd2f94355ef015e5265d5e65b1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringEncryption::GetMD5_32(c.text, c.charset), c.digest) << c.text << " in " << c.charset;
    }
    EXPECT_THROW(StringEncryption::GetMD5_32("abc", "klingon-8"), std::invalid_argument);
    // The short form is the middle half of the 32-character digest, in upper case: the digest of
    // "abc" without its first 8 and last 8 characters.
    EXPECT_EQ(StringEncryption::GetMd5_16("abc"), "3CD24FB0D6963F7D");
}
