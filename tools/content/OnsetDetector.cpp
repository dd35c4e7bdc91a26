/*
 * Lists the times at which aubio hears an onset in an audio file, and measures how well other
 * times agree with such a list. Detection feeds the file hop by hop to the detector, and the
 * comparisons rely on the sorted list it returns.
 */
#include "content/OnsetDetector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Content {

std::optional<std::vector<double>> OnsetDetector::Detect(const std::string& audioPath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<double>> {
        if (error) *error = audioPath + ": " + why;
        return std::nullopt;
    };
    // aubio prints its own complaint for a missing file; ours names it.
    if (!std::filesystem::is_regular_file(audioPath)) return fail("no such file");
    // A rate of 0 makes aubio keep the file's own sample rate, which is then passed to the
    // detector so that its seconds come out right.
    aubio_source_t* source = new_aubio_source(audioPath.c_str(), 0, HOP);
    if (!source) return fail("cannot be read as audio");
    const uint_t rate = aubio_source_get_samplerate(source);
    aubio_onset_t* onset = new_aubio_onset("default", WINDOW, HOP, rate);
    fvec_t* in = new_fvec(HOP);
    fvec_t* out = new_fvec(1);
    std::vector<double> times;
    if (onset && in && out) {
        uint_t read = 0;
        do {
            aubio_source_do(source, in, &read);
            // A hop shorter than HOP marks the end of the file but is still analysed before the
            // loop stops.
            aubio_onset_do(onset, in, out);
            if (out->data[0] != 0) times.push_back(aubio_onset_get_last_s(onset));
        } while (read == HOP);
    }
    // Taken before the deletes, while the pointers are still valid to test.
    const bool ok = onset && in && out;
    if (out) del_fvec(out);
    if (in) del_fvec(in);
    if (onset) del_aubio_onset(onset);
    del_aubio_source(source);
    if (!ok) return fail("the onset detector cannot be set up");
    std::sort(times.begin(), times.end());
    return times;
}

bool OnsetDetector::Near(double timeMs, const std::vector<double>& onsets, double toleranceMs) {
    const double t = timeMs / 1000.0, tol = toleranceMs / 1000.0;
    // Finds the first onset not before the window, so one comparison with the upper edge settles
    // it. For 1000 ms and a tolerance of 50, that is the first onset from 0.95 s on, accepted up
    // to 1.05 s.
    auto it = std::lower_bound(onsets.begin(), onsets.end(), t - tol);
    return it != onsets.end() && *it <= t + tol;
}

double OnsetDetector::ShareNear(const std::vector<int>& timesMs, const std::vector<double>& onsets,
                                double toleranceMs) {
    if (timesMs.empty()) return 1;
    size_t near = 0;
    for (int t : timesMs) near += Near(t, onsets, toleranceMs) ? 1 : 0;
    return static_cast<double>(near) / static_cast<double>(timesMs.size());
}

}  // namespace Content
