#include "engine/device/Crypto.h"

#include "engine/base/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <mutex>

namespace engine::crypto {

namespace {

struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

struct Ciphers
{
    EVP_CIPHER* desCbc = nullptr;
    EVP_CIPHER* aes256Cbc = nullptr;
    EVP_CIPHER* aes256Gcm = nullptr;
};

// Single DES lives in OpenSSL's legacy provider. Loading any provider explicitly stops the default one from
// loading by itself, so both are loaded, once, into the default library context.
const Ciphers& GetCiphers()
{
    static const Ciphers ciphers = [] {
        Ciphers c;
        OSSL_PROVIDER_load(nullptr, "default");
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
            Log::Error("crypto: OpenSSL's legacy provider could not be loaded; DES is unavailable");
        }
        c.desCbc = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        c.aes256Cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        c.aes256Gcm = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
        if (!c.desCbc) {
            Log::Error("crypto: the DES-CBC cipher is unavailable");
        }
        return c;
    }();
    return ciphers;
}

bool FitsInt(size_t n)
{
    return n <= static_cast<size_t>(INT_MAX) - 64;
}

// One CBC pass. OpenSSL pads with PKCS#7 itself; zero padding is done by hand with OpenSSL's padding off.
std::optional<Bytes> CbcCrypt(const EVP_CIPHER* cipher, bool encrypt, ByteView input, ByteView key, ByteView iv,
                              Padding padding)
{
    if (!cipher || key.size() != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)) ||
        iv.size() != static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher)) || !FitsInt(input.size())) {
        return std::nullopt;
    }
    const size_t block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    Bytes padded;
    if (padding == Padding::Zero) {
        if (encrypt) {
            if (input.size() % block != 0) {
                padded.assign(input.begin(), input.end());
                padded.resize((input.size() / block + 1) * block, 0);
                input = padded;
            }
        } else if (input.size() % block != 0) {
            return std::nullopt;
        }
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::Pkcs7 ? 1 : 0);
    Bytes out(input.size() + block);
    int written = 0;
    int total = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    total = written;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written) != 1) {
        return std::nullopt;
    }
    total += written;
    out.resize(static_cast<size_t>(total));
    return out;
}

} // namespace

std::optional<Bytes> DesCbcEncrypt(ByteView plain, ByteView key, ByteView iv)
{
    return CbcCrypt(GetCiphers().desCbc, true, plain, key, iv, Padding::Pkcs7);
}

std::optional<Bytes> DesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv)
{
    if (cipher.empty() || cipher.size() % 8 != 0) {
        return std::nullopt;
    }
    return CbcCrypt(GetCiphers().desCbc, false, cipher, key, iv, Padding::Pkcs7);
}

std::optional<Bytes> AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, Padding padding)
{
    return CbcCrypt(GetCiphers().aes256Cbc, true, plain, key, iv, padding);
}

std::optional<Bytes> AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, Padding padding)
{
    if (cipher.size() % 16 != 0 || (padding == Padding::Pkcs7 && cipher.empty())) {
        return std::nullopt;
    }
    return CbcCrypt(GetCiphers().aes256Cbc, false, cipher, key, iv, padding);
}

std::optional<GcmSealed> AesGcmEncrypt(ByteView plain, ByteView key, ByteView nonce, ByteView aad)
{
    const EVP_CIPHER* cipher = GetCiphers().aes256Gcm;
    if (!cipher || key.size() != 32 || nonce.size() != kGcmNonceSize || !FitsInt(plain.size()) ||
        !FitsInt(aad.size())) {
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex2(ctx.get(), cipher, key.data(), nonce.data(), nullptr) != 1) {
        return std::nullopt;
    }
    int written = 0;
    if (!aad.empty() &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &written, aad.data(), static_cast<int>(aad.size())) != 1) {
        return std::nullopt;
    }
    GcmSealed sealed;
    sealed.cipher.resize(plain.size());
    if (!plain.empty() && EVP_EncryptUpdate(ctx.get(), sealed.cipher.data(), &written, plain.data(),
                                            static_cast<int>(plain.size())) != 1) {
        return std::nullopt;
    }
    // GCM writes nothing at the end; the pointer only has to be valid (an empty text has no buffer to offset).
    uint8_t none[16];
    int tail = 0;
    uint8_t* end = sealed.cipher.empty() ? none : sealed.cipher.data() + written;
    if (EVP_EncryptFinal_ex(ctx.get(), end, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagSize), sealed.tag.data()) != 1) {
        return std::nullopt;
    }
    return sealed;
}

std::optional<Bytes> AesGcmDecrypt(ByteView cipherText, ByteView tag, ByteView key, ByteView nonce, ByteView aad)
{
    const EVP_CIPHER* cipher = GetCiphers().aes256Gcm;
    if (!cipher || key.size() != 32 || nonce.size() != kGcmNonceSize || tag.size() != kGcmTagSize ||
        !FitsInt(cipherText.size()) || !FitsInt(aad.size())) {
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex2(ctx.get(), cipher, key.data(), nonce.data(), nullptr) != 1) {
        return std::nullopt;
    }
    int written = 0;
    if (!aad.empty() &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &written, aad.data(), static_cast<int>(aad.size())) != 1) {
        return std::nullopt;
    }
    Bytes plain(cipherText.size());
    if (!cipherText.empty() && EVP_DecryptUpdate(ctx.get(), plain.data(), &written, cipherText.data(),
                                                 static_cast<int>(cipherText.size())) != 1) {
        return std::nullopt;
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagSize),
                            const_cast<uint8_t*>(tag.data())) != 1) {
        return std::nullopt;
    }
    uint8_t none[16];
    int tail = 0;
    uint8_t* end = plain.empty() ? none : plain.data() + written;
    if (EVP_DecryptFinal_ex(ctx.get(), end, &tail) != 1) {
        Cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

std::array<uint8_t, 16> Md5(ByteView data)
{
    std::array<uint8_t, 16> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::array<uint8_t, 32> Sha256(ByteView data)
{
    std::array<uint8_t, 32> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

Bytes Pbkdf2Sha256(ByteView password, ByteView salt, uint32_t iterations, size_t length)
{
    Bytes out(length);
    if (iterations == 0 || !FitsInt(password.size()) || !FitsInt(salt.size()) || !FitsInt(length) ||
        PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(length), out.data()) != 1) {
        Log::Error("crypto: PBKDF2 failed");
        return {};
    }
    return out;
}

std::optional<Bytes> RandomBytes(size_t count)
{
    Bytes out(count);
    if (count > 0 && (!FitsInt(count) || RAND_bytes(out.data(), static_cast<int>(count)) != 1)) {
        Log::Error("crypto: the random number generator failed");
        return std::nullopt;
    }
    return out;
}

std::string Base64Encode(ByteView data)
{
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (!data.empty()) {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text)
{
    auto isAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (!isAlphabet(c) && c != '=') {
            return std::nullopt;
        }
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) {
        return std::nullopt;
    }
    size_t pad = 0;
    while (pad < clean.size() && clean[clean.size() - 1 - pad] == '=') {
        ++pad;
    }
    if (pad > 2 || clean.find('=') < clean.size() - pad) {
        return std::nullopt;
    }
    if (clean.empty()) {
        return Bytes{};
    }
    Bytes out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string ToHex(ByteView data, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (uint8_t b : data) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::optional<Bytes> FromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    Bytes out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = value(hex[2 * i]);
        const int lo = value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

void Cleanse(void* data, size_t size)
{
    if (data && size > 0) {
        OPENSSL_cleanse(data, size);
    }
}

} // namespace engine::crypto
