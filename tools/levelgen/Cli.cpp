#include "tools/levelgen/Cli.h"

#include "tools/common/RecipeNode.h"
#include "tools/levelgen/LevelReader.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/SceneWriter.h"

#include <charconv>
#include <filesystem>
#include <sstream>

namespace levelgen {

namespace {

const char* kUsage =
    "usage: levelgen [--source-assets DIR] [--battle-components] [--played-stages IDS] [--depfile FILE] "
    "[--stamp FILE] <layout.level.json> <assets-folder>\n";

} // namespace

int RunLevelgen(const std::vector<std::string>& args, std::ostream& err)
{
    ReadOptions read;
    WriteOptions write;
    std::string depfile, stamp;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                err << "levelgen: " << a << " needs a value\n" << kUsage;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--source-assets") {
            if (!value(v)) {
                return 2;
            }
            read.sourceAssets = v;
        } else if (a == "--battle-components") {
            write.battleComponents = true;
        } else if (a == "--played-stages") {
            if (!value(v)) {
                return 2;
            }
            std::stringstream ids(v);
            std::string id;
            while (std::getline(ids, id, ',')) {
                int n = 0;
                const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
                if (ec != std::errc() || end != id.data() + id.size()) {
                    err << "levelgen: --played-stages needs stage ids joined by ',', not '" << v << "'\n" << kUsage;
                    return 2;
                }
                write.playedStages.push_back(n);
            }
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
            err << "levelgen: unknown option " << a << "\n" << kUsage;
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
        const Level level = LoadLevel(positional[0], read);
        CheckLevel(level);
        const std::filesystem::path folder = positional[1];
        std::string listing;
        for (const OutputFile& file : WriteLevel(level, write)) {
            tools::WriteFileIfChanged(folder / file.path, file.text);
            listing += (folder / file.path).string() + "\n";
        }
        if (!stamp.empty()) {
            tools::WriteStamp(stamp, listing);
        }
        if (!depfile.empty()) {
            tools::WriteDepFile(depfile, stamp.empty() ? positional[1] : stamp, level.dependencies);
        }
    } catch (const tools::RecipeError& e) {
        err << "levelgen: error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "levelgen: error: " << positional[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace levelgen
