// The record behind the save's encryption: any text sealed as the store seals it (so that it passes the tag) is
// loaded by the real store and read into the player record the way the game reads its save, then written again.

#include "engine/device/Crypto.h"
#include "engine/device/Files.h"
#include "engine/device/SaveStore.h"
#include "game/player/Player.h"
#include "game/player/PlayerSave.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace {

constexpr const char* kPassword = "fuzz-save-password-0123456789abc";

std::unique_ptr<Tarnwood::PlayerSave> save;
engine::crypto::Bytes header;
engine::crypto::Bytes key;

// The store's layout: "ESL1", salt, nonce, the AES-256-GCM encryption of the text (the header authenticated) and
// the tag. The salt and nonce stay the same, so the key is derived once.
std::string Sealed(std::string_view plain)
{
    const engine::crypto::ByteView nonce(header.data() + 20, engine::crypto::kGcmNonceSize);
    const auto sealed = engine::crypto::AesGcmEncrypt(engine::crypto::AsBytes(plain), key, nonce, header);
    std::string file(header.begin(), header.end());
    file.append(sealed->cipher.begin(), sealed->cipher.end());
    file.append(sealed->tag.begin(), sealed->tag.end());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    header = {'E', 'S', 'L', '1'};
    header.insert(header.end(), 16, 0x5A);                            // salt
    header.insert(header.end(), engine::crypto::kGcmNonceSize, 0x3C); // nonce
    key = engine::crypto::Pbkdf2Sha256(engine::crypto::AsBytes(kPassword),
                                       engine::crypto::ByteView(header.data() + 4, 16),
                                       engine::SaveStore::kKeyIterations, 32);
    save = std::make_unique<Tarnwood::PlayerSave>(fuzz::ScratchFolder() / "player.esl", kPassword);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(save->Store().File(), Sealed(fuzz::Text(data, size)));
    if (save->Open() && save->HasRecord()) {
        Tarnwood::Player player;
        if (save->Load(player)) {
            (void)Tarnwood::PlayerSave::ToJsonText(player);
            save->Save(player);
        }
    }
    engine::files::ClearFolder(fuzz::ScratchFolder());
    return 0;
}
