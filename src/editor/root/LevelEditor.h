#pragma once
// The editor's root: owns the level being edited, the table of road-segment lengths, the
// level file's path, the music and its analysis, the three tabs (FILE, SETUP, COMPOSE) and
// the panels, which reach one another through it. The records are the state: the panels
// show what the level holds and are rebuilt from it.
//
// Files are read and written whole. A load that fails keeps the level and the path it had,
// so a later Save cannot write some other level over the file that failed; a save goes to a
// temporary file renamed over the old one (a crash leaves the old file or the new one, never
// half of one) and says when it failed.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorData.h"
#include "editor/root/FilePanel.h"
#include "editor/root/SetupPanel.h"
#include "editor/root/SongAnalyzer.h"
#include "editor/track/TrackBar.h"
#include "editor/track/TrackPanel.h"

namespace engine {
class AudioClip;
class AudioSystem;
}  // namespace engine

namespace LevelEditor {

class LevelEditor {
public:
    enum class TabIndex : int32_t { FILE = 0, SETUP = 1, COMPOSE = 2 };
    static constexpr int32_t TAB_COUNT = 3;
    static constexpr int32_t UNKNOWN_SEGMENT_TIME = 1000;

    // Makes the analysers of the song (the root's, the inspector's onsets).
    using AnalyzerFactory = std::function<std::unique_ptr<SongAnalyzer>()>;

    // segmentLengthText: the baked table of piece names and whole milliseconds. Without a
    // factory the analysers are the worker-thread ones.
    LevelEditor(engine::AudioSystem& audio, std::string_view segmentLengthText,
                AnalyzerFactory makeAnalyzer = nullptr);
    ~LevelEditor();
    LevelEditor(const LevelEditor&) = delete;
    LevelEditor& operator=(const LevelEditor&) = delete;

    // A new empty level, never saved.
    void CreateData();
    // Reads a level file. On failure (error says why) the level and the path stay as they were.
    bool LoadData(const std::string& path, std::string* error = nullptr);
    // Writes the level; the path becomes the level's only once the file is written.
    bool SaveData(const std::string& path, std::string* error = nullptr);
    void OnNewData();
    // Why the game would refuse the level as it stands (no timing point, no note, no road
    // run, a note of a kind it does not know, a run naming no segment template); empty when
    // it would play it.
    std::vector<std::string> CheckPlayable() const;
    void UpdateFilePath();

    // Loads a song (Ogg or WAV) into the transport and starts its analysis.
    bool LoadMusic(const std::string& path, std::string* error = nullptr);

    int32_t GetSegmentTime(const std::string& name) const;
    const std::string& GetDefaultSegmentName() const { return defaultSegmentName; }
    const std::map<std::string, int32_t>& GetSegmentTimes() const { return segmentTimes; }
    const std::string& GetFilePath() const { return filePath; }
    // What the path label shows: the path, or "New".
    const std::string& GetPathText() const { return pathText; }
    LevelEditorData* GetData() { return data.get(); }
    const LevelEditorData* GetData() const { return data.get(); }
    // The analysis results once there are any, else null.
    const engine::MusicAnalysis::Result* GetAnalyzeData() const;
    bool IsAnalyzing() const { return isAnalyzing; }

    void SetTabEnabled(TabIndex index, bool value);
    bool IsTabEnabled(TabIndex index) const;
    // Shows a tab's panel; a disabled tab ignores the choice.
    void SelectTab(TabIndex index);
    TabIndex GetActiveTab() const { return activeTab; }

    double GetMusicProgress() const { return trackPanel.GetMusicProgress(); }
    void SeekMusic(double progress) { trackPanel.SeekMusic(progress); }

    // Once a frame: the analysis, the transport, the panel on show.
    void Update();

    TrackPanel& GetTrackPanel() { return trackPanel; }
    TrackBar& GetTrackBar() { return trackBar; }
    FilePanel& GetFilePanel() { return filePanel; }
    SetupPanel& GetSetupPanel() { return setupPanel; }
    ComposePanel& GetComposePanel() { return composePanel; }
    engine::AudioSystem& GetAudio() { return audio; }

private:
    void ReadSegmentLengths(std::string_view text);
    void ShowPanel(TabIndex index, bool shown);

    engine::AudioSystem& audio;
    AnalyzerFactory makeAnalyzer;
    std::unique_ptr<SongAnalyzer> analyzer;
    std::optional<engine::MusicAnalysis::Result> analyzeData;
    bool isAnalyzing = false;
    bool hasAnalyzeData = false;
    std::string filePath;
    std::array<bool, TAB_COUNT> tabEnabled{true, false, false};
    TabIndex activeTab = TabIndex::FILE;
    std::string pathText;
    std::map<std::string, int32_t> segmentTimes;
    std::string defaultSegmentName = "default";
    std::string musicPath;
    TrackPanel trackPanel;
    TrackBar trackBar;
    FilePanel filePanel;
    SetupPanel setupPanel;
    ComposePanel composePanel;
    std::unique_ptr<LevelEditorData> data;
};

}  // namespace LevelEditor
