#pragma once

// Scripted runs of the game executable on records written by saveseed: a scratch data folder per test, the game
// headless at 540 x 960 with a script of touches and keys, its output, and its screenshots written beside the build.

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scriptedrun {

/// What a command printed and how it ended.
struct RunOutput
{
    int exitCode = -1;
    std::string output;
};

/// Runs a shell command, collecting its standard output and error.
RunOutput Execute(const std::string& command);
/// How often `part` stands in `text`.
size_t Count(const std::string& text, const std::string& part);

/// Error and exception lines a run may log, each by a part of its text, with the reason it is accepted.
using AllowList = std::vector<std::pair<std::string, std::string>>;
/// The error and exception lines of an output that `allowed` does not accept.
std::vector<std::string> UnexpectedLines(const std::string& output, const AllowList& allowed);

/// The fixture: scripts are read from tests/app/<scripts>/, screenshots written as <prefix><name>.png.
class ScriptedRun : public ::testing::Test
{
protected:
    ScriptedRun(std::string scripts, std::string prefix) : scripts_(std::move(scripts)), prefix_(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    /// saveseed with `options` on the test's data folder.
    void Seed(const std::string& options);
    /// The game, headless at 540 x 960, on the test's data folder, with the script `input` when given.
    RunOutput Game(const std::string& arguments, const std::string& input = "");
    /// The path of screenshot `name`.
    std::string Shot(const std::string& name) const;
    /// Screenshot `name`, or null when it was not written.
    std::shared_ptr<engine::Texture2D> Load(const std::string& name) const;

    /// The record of the test's data folder as saveprint prints it (its standard output), and its exit code.
    RunOutput Print() const;

    std::filesystem::path data_;
    /// The folder the game runs in (relative screenshot names of scripts land there); the test's own when empty.
    std::filesystem::path workDir_;
    /// Whether the game draws (headless at 540 x 960); long runs that take no screenshots leave it out.
    bool drawn_ = true;

private:
    std::string scripts_;
    std::string prefix_;
};

} // namespace scriptedrun
