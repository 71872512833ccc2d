#include "tools/artgen/Cli.h"

#include "tools/artgen/Output.h"
#include "tools/artgen/RecipeLoader.h"
#include "tools/common/RecipeNode.h"

#include <filesystem>

namespace artgen {

namespace {

const char* kUsage = "usage: artgen [--palette FILE] [--font FILE] [--depfile FILE] [--stamp FILE] "
                     "<recipe.art.json> <output-folder>\n";

} // namespace

int RunArtgen(const std::vector<std::string>& args, std::ostream& err)
{
    ArtOptions options = DefaultArtOptions();
    std::string depfile, stamp;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                err << "artgen: " << a << " needs a value\n" << kUsage;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--palette") {
            if (!value(v)) {
                return 2;
            }
            options.palette = v;
        } else if (a == "--font") {
            if (!value(v)) {
                return 2;
            }
            options.font = v;
        } else if (a == "--depfile") {
            if (!value(depfile)) {
                return 2;
            }
        } else if (a == "--stamp") {
            if (!value(stamp)) {
                return 2;
            }
        } else if (a == "-h" || a == "--help") {
            err << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            err << "artgen: unknown option " << a << "\n" << kUsage;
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
        const ArtRecipe recipe = LoadArtRecipe(positional[0], options);
        const std::filesystem::path folder = positional[1];
        std::string listing;
        for (const OutputFile& file : BuildOutputs(recipe)) {
            tools::WriteFileIfChanged(folder / file.name, file.bytes);
            listing += (folder / file.name).string() + "\n";
        }
        if (!stamp.empty()) {
            tools::WriteStamp(stamp, listing);
        }
        if (!depfile.empty()) {
            tools::WriteDepFile(depfile, stamp.empty() ? positional[1] : stamp, recipe.dependencies);
        }
    } catch (const tools::RecipeError& e) {
        err << "artgen: error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "artgen: error: " << positional[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace artgen
