#pragma once
// A level's tutorial: a text script at "Tutorials/" + name, one command a line (words split
// at single spaces, the first the command, compared exactly), run over an overlay view
// ("UI/Views/Tutorial", pushed on the foreground layer). The runner shows hand hints, pauses
// and resumes the game and attaches displays itself; waits, screen positions and any other
// command come from the level's tutorial hooks (Level.h), which read the line's words from
// `pos` on and move it past what they read.
//
// Lines run only once the overlay exists: on the first frame that has it, up to the first
// wait the level makes; after that, each time the wait reports done. Unload removes this
// tutorial's own overlay (wherever it stands on its layer, and even when its push is still
// on its way) and resumes the game once for every pause the script left.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "gameplay/base/TutorialOverlay.h"
#include "gameplay/base/TutorialWaitCommand.h"

class UIView;

namespace Base {

class Level;

class Tutorial {
public:
    static constexpr const char* SCRIPT_PATH = "Tutorials/";
    static constexpr const char* VIEW_PATH = "UI/Views/Tutorial";

    explicit Tutorial(Level& level);
    // Takes its overlay away; the game's pauses are the level's to settle (EndLevel).
    ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // False (nothing pushed) when there is no script of that name.
    bool Load(const std::string& name);
    // The per-frame step, with the level's frame time.
    void Advance(float dt);
    void Unload();

    // The line's words: trimmed, split at single spaces (two spaces make an empty word).
    static std::vector<std::string> SplitWords(std::string_view line);

    Level* GetLevel() const;
    // Null before the overlay's push has completed and after Unload.
    TutorialOverlay* GetView() const;
    int GetPauseCount() const { return pauseCount; }
    int GetCurrentLine() const { return curLine; }
    int GetTotalLines() const { return static_cast<int>(lines.size()); }
    bool IsWaiting() const { return waitCommand != nullptr; }

private:
    // The push's answer arrives later; the tutorial may be gone or unloaded by then.
    struct PendingView {
        engine::Ref<UIView> view;
        bool abandoned = false;
    };

    // Runs lines from curLine until a wait blocks or the script ends.
    void LoadCommand();
    // False when the line started a wait.
    bool RunLine(const std::vector<std::string>& words);
    void RemoveView();

    engine::Ref<Level> level;
    std::vector<std::string> lines;
    int curLine = 0;
    std::unique_ptr<TutorialWaitCommand> waitCommand;
    std::shared_ptr<PendingView> pending;
    bool needStart = false;
    int pauseCount = 0;
};

}  // namespace Base
