#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace app {

namespace {

bool ParseLong(const std::string& text, long& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

bool ParseDouble(const std::string& text, double& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

} // namespace

bool ParseUtcTime(const std::string& text, engine::DateTime& out)
{
    // 2026-01-05T08:00:00Z
    constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kForm.size()) {
        return false;
    }
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) {
            return false;
        }
    }
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    try {
        out = engine::DateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2),
                               engine::DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

std::string Usage()
{
    return "usage: tarnwood [--assets DIR] [--data-dir DIR] [--seed N] [--ntp-host HOST]\n"
           "                [--headless | --no-render] [--size WxH] [--frames N] [--dt SECONDS]\n"
           "                [--input FILE] [--screenshot N:FILE]... [--scene PATH] [--dev-panel]\n"
           "                [--stage ID] [--utc-start YYYY-MM-DDTHH:MM:SSZ] [--stats N]\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, const std::filesystem::path& defaultAssets, Options& out,
                      std::string& error)
{
    out = Options{};
    out.assetsDir = defaultAssets;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--assets") {
            if (!value(v)) {
                return false;
            }
            out.assetsDir = v;
        } else if (a == "--data-dir") {
            if (!value(v)) {
                return false;
            }
            out.dataDir = v;
        } else if (a == "--seed") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n < 0) {
                error = error.empty() ? "--seed needs a non-negative integer" : error;
                return false;
            }
            out.seed = static_cast<unsigned>(n);
        } else if (a == "--ntp-host") {
            if (!value(v)) {
                return false;
            }
            out.ntpHost = v;
        } else if (a == "--dev-panel") {
            out.devPanel = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--no-render") {
            out.noRender = true;
        } else if (a == "--size") {
            if (!value(v)) {
                return false;
            }
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w <= 0 ||
                h <= 0 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT, for example 540x960";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.sizeGiven = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n < 0) {
                error = error.empty() ? "--frames needs a non-negative integer" : error;
                return false;
            }
            out.frames = n;
        } else if (a == "--dt") {
            double d = 0;
            if (!value(v) || !ParseDouble(v, d) || !(d > 0.0) || d > 1.0) {
                error = error.empty() ? "--dt needs a number of seconds above 0 and at most 1" : error;
                return false;
            }
            out.dt = d;
        } else if (a == "--input") {
            if (!value(v)) {
                return false;
            }
            out.inputScript = v;
        } else if (a == "--scene") {
            if (!value(v)) {
                return false;
            }
            out.scene = v;
        } else if (a == "--stage") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n <= 0 || n > 1000000) {
                error = error.empty() ? "--stage needs a stage id, for example 1" : error;
                return false;
            }
            out.stage = static_cast<int>(n);
        } else if (a == "--utc-start") {
            engine::DateTime start;
            if (!value(v) || !ParseUtcTime(v, start)) {
                error = error.empty()
                            ? "--utc-start needs a UTC time YYYY-MM-DDTHH:MM:SSZ, for example 2026-01-05T08:00:00Z"
                            : error;
                return false;
            }
            out.utcStart = start;
        } else if (a == "--stats") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n <= 0) {
                error = error.empty() ? "--stats needs a number of frames above 0" : error;
                return false;
            }
            out.statsEvery = n;
        } else if (a == "--screenshot") {
            if (!value(v)) {
                return false;
            }
            size_t colon = v.find(':');
            long n = 0;
            if (colon == std::string::npos || !ParseLong(v.substr(0, colon), n) || n <= 0 || colon + 1 >= v.size()) {
                error = "--screenshot needs FRAME:FILE, for example 30:shot.png";
                return false;
            }
            out.screenshots.push_back({n, v.substr(colon + 1)});
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (out.headless && out.noRender) {
        error = "--headless and --no-render exclude each other";
        return false;
    }
    return true;
}

} // namespace app
