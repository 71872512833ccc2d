#include "tools/sfxgen/Cli.h"

#include "tools/common/RecipeNode.h"
#include "tools/sfxgen/RecipeLoader.h"
#include "tools/sfxgen/Synth.h"
#include "tools/sfxgen/Wav.h"

#include <filesystem>

namespace sfxgen {

namespace {

const char* kUsage = "usage: sfxgen [--stamp FILE] <recipe.sfx.json> <output-folder>\n";

} // namespace

int RunSfxgen(const std::vector<std::string>& args, std::ostream& err)
{
    std::string stamp;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--stamp") {
            if (i + 1 >= args.size()) {
                err << "sfxgen: --stamp needs a value\n" << kUsage;
                return 2;
            }
            stamp = args[++i];
        } else if (a == "-h" || a == "--help") {
            err << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            err << "sfxgen: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    try {
        const std::vector<SoundDef> sounds = LoadSfxRecipe(positional[0]);
        const std::filesystem::path folder = positional[1];
        std::string listing;
        for (const SoundDef& sound : sounds) {
            Audio audio;
            try {
                audio = RenderSound(sound);
            } catch (const std::invalid_argument& e) {
                throw tools::RecipeError(positional[0] + ": sound '" + sound.name + "': " + e.what());
            }
            const std::filesystem::path out = folder / (sound.name + ".wav");
            tools::WriteFileIfChanged(out, EncodeWav(audio));
            listing += out.string() + "\n";
        }
        if (!stamp.empty()) {
            tools::WriteStamp(stamp, listing);
        }
    } catch (const tools::RecipeError& e) {
        err << "sfxgen: error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "sfxgen: error: " << positional[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace sfxgen
