#include "tests/soak/SoakLog.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

namespace soak {

namespace {

// The beginnings of what the address, leak and undefined-behaviour sanitizers write.
const char* const kSanitizerMarks[] = {"ERROR: AddressSanitizer",
                                       "ERROR: LeakSanitizer",
                                       "WARNING: AddressSanitizer",
                                       "SUMMARY: AddressSanitizer",
                                       "SUMMARY: UndefinedBehaviorSanitizer",
                                       ": runtime error: "};

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The number after `label` in `text` (from `from`); false when there is none.
bool NumberAfter(const std::string& text, const std::string& label, size_t& from, int64_t& out)
{
    const size_t at = text.find(label, from);
    if (at == std::string::npos) {
        return false;
    }
    size_t i = at + label.size();
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) {
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        return false;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    from = i;
    return true;
}

// The number before `label` ("12 pooled"), searching from `from`.
bool NumberBefore(const std::string& text, const std::string& label, size_t& from, int64_t& out)
{
    const size_t at = text.find(label, from);
    if (at == std::string::npos || at == 0) {
        return false;
    }
    size_t start = at;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') {
        --start;
    }
    if (start > 0 && text[start - 1] == '-') {
        --start;
    }
    if (start == at) {
        return false;
    }
    out = std::stoll(text.substr(start, at - start));
    from = at + label.size();
    return true;
}

std::string Mebibytes(int64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string Counts(const Sample& s)
{
    return std::to_string(s.sceneObjects) + " scene objects, " + std::to_string(s.pooled) + " pooled, " +
           std::to_string(s.assets) + " assets";
}

} // namespace

bool ParseSample(const std::string& line, Sample& out)
{
    const size_t at = line.find("Stats: frame ");
    if (at == std::string::npos) {
        return false;
    }
    Sample s;
    size_t from = at;
    if (!NumberAfter(line, "Stats: frame ", from, s.frame) ||
        !NumberBefore(line, " scene objects", from, s.sceneObjects) || !NumberBefore(line, " pooled", from, s.pooled) ||
        !NumberBefore(line, " assets", from, s.assets) || !NumberBefore(line, " heap bytes", from, s.heapBytes)) {
        return false;
    }
    // A script's stats line names its place: "... FILE:LINE: Stats: ...".
    static const std::regex kPlace(R"((\S+:[0-9]+): $)");
    std::smatch place;
    const std::string head = line.substr(0, at);
    if (std::regex_search(head, place, kPlace)) {
        s.place = place[1];
    }
    out = s;
    return true;
}

Verdict Judge(const std::string& log, int exitCode, const Limits& limits)
{
    Verdict verdict;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (StartsWith(line, "[Error]") || StartsWith(line, "[Exception]") || StartsWith(line, "tarnwood: ")) {
            verdict.faults.push_back("an error line: " + line);
            continue;
        }
        bool sanitizer = false;
        for (const char* mark : kSanitizerMarks) {
            sanitizer = sanitizer || line.find(mark) != std::string::npos;
        }
        if (sanitizer) {
            verdict.faults.push_back("a sanitizer report: " + line);
            continue;
        }
        Sample sample;
        if (ParseSample(line, sample) && !sample.place.empty()) {
            verdict.cycles.push_back(sample);
        }
    }
    if (exitCode != 0) {
        verdict.faults.push_back("the game exited with code " + std::to_string(exitCode));
    }

    const std::vector<Sample>& cycles = verdict.cycles;
    const size_t warmUp = static_cast<size_t>(std::max(limits.warmUpCycles, 1));
    if (cycles.size() <= warmUp) {
        verdict.faults.push_back(std::to_string(cycles.size()) + " cycles sampled: more than " +
                                 std::to_string(warmUp) + " are needed to judge the memory");
        return verdict;
    }
    for (const Sample& s : cycles) {
        if (s.place != cycles.front().place) {
            verdict.faults.push_back("stats lines from two places of the script (" + cycles.front().place + ", " +
                                     s.place + "): a cycle samples at one");
            return verdict;
        }
        if (s.heapBytes < 0) {
            verdict.faults.push_back("the game does not know its heap (frame " + std::to_string(s.frame) + ")");
            return verdict;
        }
    }
    for (size_t i = 0; i < warmUp; ++i) {
        verdict.warmUpHeap = std::max(verdict.warmUpHeap, cycles[i].heapBytes);
    }
    const Sample& settled = cycles[warmUp - 1];
    const double limit = static_cast<double>(verdict.warmUpHeap) * (1.0 + limits.heapMargin);
    for (size_t i = warmUp; i < cycles.size(); ++i) {
        const Sample& s = cycles[i];
        const std::string which = "cycle " + std::to_string(i + 1) + " (frame " + std::to_string(s.frame) + ")";
        verdict.laterMaxHeap = std::max(verdict.laterMaxHeap, s.heapBytes);
        if (static_cast<double>(s.heapBytes) > limit) {
            verdict.faults.push_back(which + ": the heap holds " + std::to_string(s.heapBytes) + " bytes, above " +
                                     std::to_string(static_cast<int64_t>(limit)) + " (the warm-up's " +
                                     std::to_string(verdict.warmUpHeap) + " and " +
                                     std::to_string(static_cast<int>(limits.heapMargin * 100.0 + 0.5)) + " %)");
        }
        if (s.sceneObjects != settled.sceneObjects || s.pooled != settled.pooled) {
            verdict.faults.push_back(which + ": " + Counts(s) + " where the warm-up ended with " + Counts(settled));
        }
    }
    return verdict;
}

std::string Verdict::Summary() const
{
    std::ostringstream out;
    out << cycles.size() << " cycles sampled";
    if (!cycles.empty()) {
        out << " (frames " << cycles.front().frame << " to " << cycles.back().frame << ")";
    }
    out << "\n";
    if (warmUpHeap > 0) {
        out << "heap: warm-up maximum " << warmUpHeap << " bytes (" << Mebibytes(warmUpHeap) << "), highest after it "
            << laterMaxHeap << " (" << Mebibytes(laterMaxHeap) << "), last cycles";
        const size_t first = cycles.size() > 3 ? cycles.size() - 3 : 0;
        for (size_t i = first; i < cycles.size(); ++i) {
            out << " " << cycles[i].heapBytes;
        }
        out << "\n";
    }
    if (!cycles.empty()) {
        out << "first cycle: " << Counts(cycles.front()) << "\nlast cycle: " << Counts(cycles.back()) << "\n";
    }
    if (faults.empty()) {
        out << "passed\n";
    } else {
        out << faults.size() << " fault(s):\n";
        for (const std::string& fault : faults) {
            out << "  " << fault << "\n";
        }
    }
    return out.str();
}

} // namespace soak
