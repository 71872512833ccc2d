/*
 * Runs command-line tools for tests and examines what they print. The fixture methods build shell
 * commands around one scratch data folder and pass them to Execute, which returns the merged
 * output and the exit code. SetUp must choose the folder before Seed, Game or Print can name it,
 * and a record seeded there is what later game runs and prints work on. Count and UnexpectedLines
 * work on text alone.
 */
#include "tests/app/ScriptedRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace scriptedrun {

RunOutput Execute(const std::string& command)
{
    RunOutput run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    // Read until fread returns 0, so that the command can't block on a full pipe and pclose gets
    // its real exit status.
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1, as does a failed popen through the
    // default.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes after the whole match, so matches don't overlap: "aa" is counted once in
    // "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::vector<std::string> UnexpectedLines(const std::string& output, const AllowList& allowed)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and ends the loop.
        end = end == std::string::npos ? output.size() : end;
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        // Searching backwards from position 0 can match only there, so a tag further along the
        // line doesn't count.
        if (line.rfind("[Error]", 0) != 0 && line.rfind("[Exception]", 0) != 0) {
            continue;
        }
        const bool accepted = std::any_of(allowed.begin(), allowed.end(), [&line](const auto& entry) {
            // Only the first of the pair is matched, anywhere in the line; the second is the
            // reason, for readers.
            return line.find(entry.first) != std::string::npos;
        });
        if (!accepted) {
            lines.push_back(line);
        }
    }
    return lines;
}

void ScriptedRun::SetUp()
{
    // A parameterised test's name has a '/' before its parameter: one folder all the same.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes running at the same time out of each other's folders.
    data_ =
        std::filesystem::temp_directory_path() / ("tarnwood_" + scripts_ + "_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(data_);
}

void ScriptedRun::TearDown()
{
    std::filesystem::remove_all(data_);
}

void ScriptedRun::Seed(const std::string& options)
{
    const RunOutput run = Execute(std::string("'") + TARNWOOD_SAVESEED + "' --assets '" + TARNWOOD_GAME_ASSETS +
                                  "' --data-dir '" + data_.string() + "' " + options);
    // A fatal assertion needs a void function and leaves only this one.
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

RunOutput ScriptedRun::Game(const std::string& arguments, const std::string& input)
{
    std::string command = workDir_.empty() ? std::string() : "cd '" + workDir_.string() + "' && ";
    command += std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + TARNWOOD_EXE + "' --assets '" +
               TARNWOOD_GAME_ASSETS + "' " + (drawn_ ? "--headless" : "--no-render") + " --size 540x960 --data-dir '" +
               data_.string() + "' --ntp-host 127.0.0.1 " + arguments;
    if (!input.empty()) {
        command += std::string(" --input '") + TARNWOOD_SOURCE_DIR + "/tests/app/" + scripts_ + "/" + input + "'";
    }
    return Execute(command);
}

// The braces keep the inner redirection apart from the "2>&1" that Execute appends, which would
// otherwise come last and bring standard error back into the output.
RunOutput ScriptedRun::Print() const
{
    // The JSON alone: what the loader logged goes to standard error, which is dropped (the exit code tells).
    return Execute(std::string("{ '") + TARNWOOD_SAVEPRINT + "' --data-dir '" + data_.string() + "' 2>/dev/null; }");
}

std::string ScriptedRun::Shot(const std::string& name) const
{
    return (std::filesystem::path(TARNWOOD_BINARY_DIR) / (prefix_ + name + ".png")).string();
}

std::shared_ptr<engine::Texture2D> ScriptedRun::Load(const std::string& name) const
{
    return engine::Texture2D::FromFile(Shot(name));
}

} // namespace scriptedrun
