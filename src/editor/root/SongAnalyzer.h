#pragma once
// What the editor asks of a music analysis: start on a clip, then poll once a frame until
// the result comes. The program's is engine::MusicAnalysis on a worker thread; tests give
// their own results.
#include <memory>
#include <optional>

#include "engine/analysis/MusicAnalysis.h"

namespace engine {
class AudioClip;
}

namespace LevelEditor {

class SongAnalyzer {
public:
    virtual ~SongAnalyzer() = default;
    // Drops an analysis still running and starts one on clip; false when it cannot start.
    virtual bool Start(std::shared_ptr<const engine::AudioClip> clip) = 0;
    // The result, once, on the first poll after the analysis is done.
    virtual std::optional<engine::MusicAnalysis::Result> Poll() = 0;

    // engine::MusicAnalysis behind this interface.
    static std::unique_ptr<SongAnalyzer> CreateDefault();
};

}  // namespace LevelEditor
