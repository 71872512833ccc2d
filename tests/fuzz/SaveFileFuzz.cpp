// The save file's bytes: any file where the save belongs is loaded by the real store (deciphering, checking and
// splitting it, putting a damaged one aside) and every record it yields is read back.

#include "engine/device/Files.h"
#include "engine/device/SaveStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

// A fuzzing password, not the game's: the seeds were written with it.
constexpr const char* kPassword = "fuzz-save-password-0123456789abc";

std::unique_ptr<engine::SaveStore> store;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    // One store for every input: it keeps the key of the last salt it read, as a game that loads twice does.
    store = std::make_unique<engine::SaveStore>(fuzz::ScratchFolder() / "player.esl", kPassword);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& folder = fuzz::ScratchFolder();
    fuzz::WriteFile(store->File(), fuzz::Text(data, size));
    if (store->Load()) {
        for (const std::string& key : store->Keys()) {
            (void)store->Get(key);
        }
    }
    engine::files::ClearFolder(folder);
    return 0;
}
