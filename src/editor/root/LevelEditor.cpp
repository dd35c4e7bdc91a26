/*
 * Holds the level, the song and its analysis, and keeps the panels in step with them. A new or
 * loaded level goes through OnNewData, which enables the other tabs, drops the selections and
 * rebuilds the panel on show; a new song drops the old analysis, starts another and rebuilds that
 * panel too. ShowPanel passes tab changes on as OnEnable and OnDisable calls. Update collects a
 * finished analysis before it steps the transport and the panels.
 */
#include "editor/root/LevelEditor.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace LevelEditor {

// Members are built in the order the class declares them, and the panels receive *this half built.
// SetupPanel's constructor already calls GetAudio, which works because audio comes first; data is
// declared last, so no panel may ask for the level while it is being constructed. The factory runs
// twice, giving the root and the compose panel an analyser each.
LevelEditor::LevelEditor(engine::AudioSystem& audio_, std::string_view segmentLengthText,
                         AnalyzerFactory makeAnalyzer_)
    : audio(audio_),
      makeAnalyzer(makeAnalyzer_ ? std::move(makeAnalyzer_) : AnalyzerFactory(&SongAnalyzer::CreateDefault)),
      analyzer(makeAnalyzer()),
      trackPanel(audio_),
      trackBar(*this),
      filePanel(*this),
      setupPanel(*this),
      composePanel(*this, makeAnalyzer()) {
    ReadSegmentLengths(segmentLengthText);
    UpdateFilePath();
}

LevelEditor::~LevelEditor() = default;

// Splits the text at spaces and line breaks and reads the pieces as name and length pairs: "a
// 500\nb 750" gives a = 500 and b = 750. A last name without a length is ignored.
void LevelEditor::ReadSegmentLengths(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n\r", pos), text.size());
        // Separators in a row, such as "\r\n", give empty pieces, which are skipped so that the
        // pairing does not slip.
        if (end > pos) pieces.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        int32_t ms = 0;
        const std::string_view length = pieces[i + 1];
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), ms);
        // The number must use up the whole piece: "750ms" parses as 750 but stops early, so it is
        // refused. Pairs read before it stay in the table.
        if (ec != std::errc() || end != length.data() + length.size()) {
            engine::Log::Warning("[LevelEditor] segment length \"" + std::string(length) + "\" of " +
                                 std::string(pieces[i]) +
                                 " is not whole milliseconds; the table stops there");
            break;
        }
        segmentTimes.emplace(std::string(pieces[i]), ms);  // a name given twice keeps its first length
    }
    // The first name in the table becomes the default template; without one full pair the name
    // "default" stays.
    if (pieces.size() >= 2) defaultSegmentName = std::string(pieces[0]);
}

int32_t LevelEditor::GetSegmentTime(const std::string& name) const {
    auto it = segmentTimes.find(name);
    return it == segmentTimes.end() ? UNKNOWN_SEGMENT_TIME : it->second;
}

void LevelEditor::CreateData() {
    // With no path a plain save does nothing until a save as has given the level a file.
    filePath.clear();
    data = std::make_unique<LevelEditorData>();
    if (!musicPath.empty()) data->SongPath = std::filesystem::path(musicPath).filename().string();
    OnNewData();
}

bool LevelEditor::LoadData(const std::string& path, std::string* error) {
    std::string why;
    std::optional<std::string> text =
        engine::AtomicFile::ReadText(path, engine::AtomicFile::kDefaultMaxBytes, &why);
    auto level = std::make_unique<LevelEditorData>();
    // Parsing fills a level held aside, and a parse failure empties text, so read and parse errors
    // share the exit below with data and filePath untouched.
    if (text && !level->Deserialize(*text, &why)) text.reset();
    if (!text) {
        engine::Log::Warning("[LevelEditor] cannot load " + path + ": " + why);
        if (error) *error = why;
        return false;
    }
    // Needed before OnNewData, since the setup panel places its markers from these times.
    level->UpdateMarkerTimes();
    data = std::move(level);
    filePath = path;
    OnNewData();
    return true;
}

bool LevelEditor::SaveData(const std::string& path, std::string* error) {
    if (!data) {
        if (error) *error = "there is no level to save";
        return false;
    }
    std::string why;
    // The empty path is tested first, so the writer is not called for it and the reason is filled
    // in below.
    if (path.empty() || !engine::AtomicFile::Write(path, data->Serialize(), &why)) {
        if (path.empty()) why = "no file name";
        engine::Log::Warning("[LevelEditor] cannot save " + path + ": " + why);
        if (error) *error = why;
        return false;
    }
    filePath = path;
    UpdateFilePath();
    return true;
}

// The new level must already be in data, because the panel on show is rebuilt from it here.
void LevelEditor::OnNewData() {
    SetTabEnabled(TabIndex::SETUP, true);
    SetTabEnabled(TabIndex::COMPOSE, true);
    UpdateFilePath();
    // Nothing of the old level stays selected, and a panel on show is rebuilt from the new one.
    composePanel.ClearSelections();
    if (activeTab != TabIndex::FILE) ShowPanel(activeTab, true);
}

// Both loops stop at their first offender, and an empty list cannot also hold a bad entry, so
// there are at most three causes. Without a level the answer is empty too; SaveData is what
// refuses that case.
std::vector<std::string> LevelEditor::CheckPlayable() const {
    std::vector<std::string> causes;
    if (!data) return causes;
    if (data->Beats.empty()) causes.push_back("no timing point");
    if (data->Notes.empty()) causes.push_back("no note");
    if (data->Tracks.empty()) causes.push_back("no road run");
    for (const auto& note : data->Notes) {
        if (note->Name != "point" && note->Name != "line" && note->Name != "obstacle") {
            causes.push_back("a note of unknown kind \"" + note->Name + "\" at " +
                             std::to_string(note->Time) + " ms");
            break;
        }
    }
    // Without a table there is nothing to check the names against.
    for (const auto& run : data->Tracks) {
        if (!segmentTimes.empty() && !segmentTimes.contains(run.Name)) {
            causes.push_back("a road run names no segment template: \"" + run.Name + "\"");
            break;
        }
    }
    return causes;
}

void LevelEditor::UpdateFilePath() { pathText = filePath.empty() ? "New" : filePath; }

bool LevelEditor::LoadMusic(const std::string& path, std::string* error) {
    std::string why;
    // A song may be eight times as large as the limit LoadData sets for a level file.
    std::optional<std::vector<uint8_t>> bytes =
        engine::AtomicFile::ReadBytes(path, engine::AtomicFile::kDefaultMaxBytes * 8, &why);
    std::shared_ptr<engine::AudioClip> clip;
    if (bytes) {
        clip = engine::AudioClip::FromMemory(*bytes, std::filesystem::path(path).filename().string());
        if (!clip) why = "not an Ogg Vorbis or WAV file that can be read";
    }
    if (!clip) {
        engine::Log::Warning("[LevelEditor] cannot load the music " + path + ": " + why);
        if (error) *error = why;
        return false;
    }
    musicPath = path;
    trackPanel.Init(path, clip);
    if (data) data->SongPath = std::filesystem::path(path).filename().string();
    // The old results belong to the previous song, so GetAnalyzeData gives null until the new
    // analysis is done.
    analyzeData.reset();
    hasAnalyzeData = false;
    isAnalyzing = analyzer->Start(clip);
    if (activeTab != TabIndex::FILE) ShowPanel(activeTab, true);  // the panel runs to the new length
    return true;
}

// The pointer leads into this object and goes stale when another song is loaded, so callers should
// fetch it at each use rather than keep it.
const engine::MusicAnalysis::Result* LevelEditor::GetAnalyzeData() const {
    return hasAnalyzeData && analyzeData ? &*analyzeData : nullptr;
}

void LevelEditor::SetTabEnabled(TabIndex index, bool value) {
    tabEnabled[static_cast<size_t>(index)] = value;
}

bool LevelEditor::IsTabEnabled(TabIndex index) const { return tabEnabled[static_cast<size_t>(index)]; }

void LevelEditor::SelectTab(TabIndex index) {
    // Choosing the open tab again changes nothing, so its panel is not rebuilt under the user.
    if (index == activeTab || !IsTabEnabled(index)) return;
    ShowPanel(activeTab, false);
    activeTab = index;
    ShowPanel(activeTab, true);
}

void LevelEditor::ShowPanel(TabIndex index, bool shown) {
    if (index == TabIndex::SETUP) {
        if (shown) {
            setupPanel.OnEnable();
        } else {
            setupPanel.OnDisable();
        }
    } else if (index == TabIndex::COMPOSE) {
        if (shown) {
            composePanel.OnEnable();
        } else {
            composePanel.OnDisable();
        }
    }
}

void LevelEditor::Update() {
    if (isAnalyzing) {
        if (std::optional<engine::MusicAnalysis::Result> result = analyzer->Poll()) {
            analyzeData = std::move(result);
            isAnalyzing = false;
            hasAnalyzeData = true;
            // A compose tab on show was drawn before these results existed, so its spectrum is
            // filled now.
            if (activeTab == TabIndex::COMPOSE) composePanel.GetSpectrumTrack().PopulateData();
        }
    }
    trackPanel.Update();
    // Runs on every tab, so an onset fill begun in the inspector completes even after the user has
    // left COMPOSE.
    composePanel.GetInspector().Update();
    if (activeTab == TabIndex::SETUP) setupPanel.Update();
}

}  // namespace LevelEditor
