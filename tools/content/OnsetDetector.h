#pragma once
// Finds where a song's audio is heard to start a sound: aubio's onset detector over the
// audio file as `aubioonset` runs it by default (the "default" method, 512-frame window,
// 256-frame hop, its own thresholds, the file's own sample rate, channels mixed down).
// The chart maker keeps its targets on these times, and the content check measures the
// shipped charts against them, so both hear what a player's ears (and aubio) hear.
#include <optional>
#include <string>
#include <vector>

namespace Content {

class OnsetDetector {
public:
    static constexpr unsigned WINDOW = 512;
    static constexpr unsigned HOP = 256;

    // Onset times in seconds, rising; null with the reason when the file cannot be read.
    static std::optional<std::vector<double>> Detect(const std::string& audioPath,
                                                     std::string* error = nullptr);

    // The share (0..1) of the given times (ms) that lie within toleranceMs of an onset
    // (seconds, rising); 1 for no times.
    static double ShareNear(const std::vector<int>& timesMs, const std::vector<double>& onsets,
                            double toleranceMs);
    // Whether an onset (seconds, rising) lies within toleranceMs of timeMs.
    static bool Near(double timeMs, const std::vector<double>& onsets, double toleranceMs);
};

}  // namespace Content
