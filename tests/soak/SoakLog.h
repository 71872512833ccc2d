#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

/// One stats line of the log: "Stats: frame F, N scene objects, P pooled, A assets, H heap bytes", with the script
/// place ("FILE:LINE") of the `stats` line that wrote it (empty for the lines --stats writes every N frames).
struct Sample
{
    std::string place;
    int64_t frame = 0;
    int64_t sceneObjects = 0;
    int64_t pooled = 0;
    int64_t assets = 0;
    int64_t heapBytes = -1;
};

/// What a soak must hold.
struct Limits
{
    int warmUpCycles = 2;     // the first cycles, which set the figures the later ones are held to
    double heapMargin = 0.05; // how far a later cycle's heap may lie above the warm-up maximum
};

/// The judgement of a soak's log.
struct Verdict
{
    std::vector<Sample> cycles;      // one sample a cycle: the script's `stats` lines, in order
    std::vector<std::string> faults; // empty when the soak passed
    int64_t warmUpHeap = 0;          // the warm-up maximum of the heap
    int64_t laterMaxHeap = 0;        // the highest heap after the warm-up

    bool Passed() const { return faults.empty(); }
    /// A few lines for the report: cycles, heap at the warm-up and after, object counts.
    std::string Summary() const;
};

/// Reads a stats line; false when the line is none.
bool ParseSample(const std::string& line, Sample& out);

/// Judges the log of a soak run that ended with `exitCode`: no sanitizer report, no error or exception line, an exit
/// code of 0, and flat memory over the cycles (each sampled by the script's `stats` line back in the lobby): after
/// the warm-up no cycle's heap lies more than the margin above the warm-up maximum, and the scene and pool object
/// counts come back to what they were at the end of the warm-up.
Verdict Judge(const std::string& log, int exitCode, const Limits& limits = {});

} // namespace soak
