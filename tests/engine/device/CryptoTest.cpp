#include "engine/device/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace crypto = engine::crypto;

namespace {

crypto::Bytes Hex(std::string_view hex)
{
    return crypto::FromHex(hex).value();
}

std::string HexOf(crypto::ByteView bytes)
{
    return crypto::ToHex(bytes);
}

} // namespace

TEST(CryptoTest, DesCbcMatchesTheFips81VectorWithPkcs7Padding)
{
    const auto key = Hex("0123456789abcdef");
    const auto iv = Hex("1234567890abcdef");
    const std::string plain = "Now is the time for all ";

    auto cipher = crypto::DesCbcEncrypt(crypto::AsBytes(plain), key, iv);
    ASSERT_TRUE(cipher);
    // The three FIPS 81 blocks, then one whole block of padding (the text fills three blocks exactly).
    EXPECT_EQ(HexOf(*cipher), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"
                              "62c16a27e4fcf277");

    auto back = crypto::DesCbcDecrypt(*cipher, key, iv);
    ASSERT_TRUE(back);
    EXPECT_EQ(crypto::AsText(*back), plain);
}

TEST(CryptoTest, DesRejectsBadSizesAndBadPadding)
{
    const auto key = Hex("0123456789abcdef");
    const auto iv = Hex("1234567890abcdef");
    auto cipher = crypto::DesCbcEncrypt(crypto::AsBytes("some text"), key, iv).value();

    EXPECT_FALSE(crypto::DesCbcEncrypt(crypto::AsBytes("x"), Hex("01234567"), iv)) << "short key";
    EXPECT_FALSE(crypto::DesCbcDecrypt(cipher, key, Hex("1234"))) << "short IV";
    EXPECT_FALSE(crypto::DesCbcDecrypt(crypto::ByteView(cipher).first(cipher.size() - 1), key, iv)) << "partial block";
    EXPECT_FALSE(crypto::DesCbcDecrypt({}, key, iv)) << "nothing to decrypt";
    // Another key gives garbage whose padding almost never checks out; this one is fixed, so it is stable.
    EXPECT_FALSE(crypto::DesCbcDecrypt(cipher, Hex("fedcba9876543210"), iv)) << "wrong key";
}

TEST(CryptoTest, AesCbcMatchesTheNistVectorAndBothPaddings)
{
    // SP 800-38A F.2.5 (CBC-AES256.Encrypt).
    const auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                           "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string expected = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                 "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

    auto zero = crypto::AesCbcEncrypt(plain, key, iv, crypto::Padding::Zero);
    ASSERT_TRUE(zero);
    EXPECT_EQ(HexOf(*zero), expected) << "whole blocks get no zero padding";

    auto pkcs7 = crypto::AesCbcEncrypt(plain, key, iv, crypto::Padding::Pkcs7);
    ASSERT_TRUE(pkcs7);
    EXPECT_EQ(pkcs7->size(), 80u);
    EXPECT_EQ(HexOf(crypto::ByteView(*pkcs7).first(64)), expected);
    EXPECT_EQ(crypto::AesCbcDecrypt(*pkcs7, key, iv).value(), plain);

    // Zero padding fills up a partial block and keeps the zeros on the way back.
    auto shortCipher = crypto::AesCbcEncrypt(crypto::AsBytes("abc"), key, iv, crypto::Padding::Zero).value();
    EXPECT_EQ(shortCipher.size(), 16u);
    auto shortPlain = crypto::AesCbcDecrypt(shortCipher, key, iv, crypto::Padding::Zero).value();
    EXPECT_EQ(shortPlain, (crypto::Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    EXPECT_FALSE(crypto::AesCbcEncrypt(plain, Hex("00112233"), iv)) << "short key";
    EXPECT_FALSE(crypto::AesCbcDecrypt(crypto::ByteView(*pkcs7).first(70), key, iv)) << "partial block";
}

TEST(CryptoTest, AesGcmMatchesKnownAnswersAndRejectsAnyChange)
{
    const crypto::Bytes key(32, 0);
    const crypto::Bytes nonce(12, 0);
    // The published all-zero AES-256-GCM known answers (zero key, zero nonce).
    auto empty = crypto::AesGcmEncrypt({}, key, nonce).value();
    EXPECT_TRUE(empty.cipher.empty());
    EXPECT_EQ(HexOf(empty.tag), "530f8afbc74536b9a963b4f1c4cb738b");
    EXPECT_TRUE(crypto::AesGcmDecrypt({}, empty.tag, key, nonce).value().empty()) << "nothing under a valid tag";
    auto block = crypto::AesGcmEncrypt(crypto::Bytes(16, 0), key, nonce).value();
    EXPECT_EQ(HexOf(block.cipher), "cea7403d4d606b6e074ec5d3baf39d18");
    EXPECT_EQ(HexOf(block.tag), "d0d1c8a799996bf0265b98b5d48ab919");

    const auto aad = crypto::AsBytes("header");
    auto sealed = crypto::AesGcmEncrypt(crypto::AsBytes("the record"), key, nonce, aad).value();
    EXPECT_EQ(crypto::AsText(crypto::AesGcmDecrypt(sealed.cipher, sealed.tag, key, nonce, aad).value()), "the record");

    auto flippedCipher = sealed.cipher;
    flippedCipher[3] ^= 1;
    auto flippedTag = sealed.tag;
    flippedTag[0] ^= 0x80;
    crypto::Bytes otherKey(32, 0);
    otherKey[31] = 1;
    EXPECT_FALSE(crypto::AesGcmDecrypt(flippedCipher, sealed.tag, key, nonce, aad));
    EXPECT_FALSE(crypto::AesGcmDecrypt(sealed.cipher, flippedTag, key, nonce, aad));
    EXPECT_FALSE(crypto::AesGcmDecrypt(sealed.cipher, sealed.tag, otherKey, nonce, aad));
    EXPECT_FALSE(crypto::AesGcmDecrypt(sealed.cipher, sealed.tag, key, nonce, crypto::AsBytes("Header")));
}

TEST(CryptoTest, DigestsAndKeyDerivationMatchPublishedVectors)
{
    EXPECT_EQ(HexOf(crypto::Md5(crypto::AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HexOf(crypto::Md5(crypto::AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HexOf(crypto::Sha256(crypto::AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 7914, section 11.
    EXPECT_EQ(HexOf(crypto::Pbkdf2Sha256(crypto::AsBytes("passwd"), crypto::AsBytes("salt"), 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(HexOf(crypto::Pbkdf2Sha256(crypto::AsBytes("password"), crypto::AsBytes("salt"), 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(CryptoTest, Base64FollowsRfc4648)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64Encode(crypto::AsBytes(plain)), encoded) << plain;
        EXPECT_EQ(crypto::AsText(crypto::Base64Decode(encoded).value()), plain) << encoded;
    }
    // Every byte value survives, and a long text has no line breaks.
    crypto::Bytes all(300);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    const std::string text = crypto::Base64Encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(crypto::Base64Decode(text).value(), all);

    EXPECT_EQ(crypto::AsText(crypto::Base64Decode("Zm9v\r\nYmFy\n").value()), "foobar") << "line breaks skipped";
    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "Zm9v-_"}) {
        EXPECT_FALSE(crypto::Base64Decode(bad)) << bad;
    }
}

TEST(CryptoTest, HexAndRandomBytes)
{
    EXPECT_EQ(crypto::ToHex(Hex("00ff10"), true), "00FF10");
    EXPECT_EQ(Hex("ABcd"), (crypto::Bytes{0xab, 0xcd}));
    EXPECT_FALSE(crypto::FromHex("abc"));
    EXPECT_FALSE(crypto::FromHex("zz"));
    auto a = crypto::RandomBytes(32).value();
    auto b = crypto::RandomBytes(32).value();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}
