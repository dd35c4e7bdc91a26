/*
 * Adapts engine::MusicAnalysis to the interface the editor polls, cancelling whatever was running
 * before each start so that the one analysis object serves clip after clip.
 */
#include "editor/root/SongAnalyzer.h"

namespace LevelEditor {
namespace {

class WorkerAnalyzer : public SongAnalyzer {
public:
    bool Start(std::shared_ptr<const engine::AudioClip> clip) override {
        analysis.Cancel();
        return analysis.Start(std::move(clip));
    }
    std::optional<engine::MusicAnalysis::Result> Poll() override { return analysis.Poll(); }

private:
    engine::MusicAnalysis analysis;
};

}  // namespace

std::unique_ptr<SongAnalyzer> SongAnalyzer::CreateDefault() { return std::make_unique<WorkerAnalyzer>(); }

}  // namespace LevelEditor
