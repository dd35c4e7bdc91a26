#pragma once
// The level that the flow controller drives: it is created with its scene, initialised
// (Init, then BeginLevel), stepped every frame while the flow state is RUN, asked for a win
// or a loss, and ended (EndLevel) before its scene is unloaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "gameplay/base/LevelHost.h"
#include "gameplay/base/TutorialWaitCommand.h"

namespace Base {

class Tutorial;

class Level : public engine::Component {
public:
    // Creation step: a level scene started on its own takes the standalone host (which
    // makes the application object it needs) and notes whether the level being played
    // was already completed.
    void Awake() override;

    virtual void Init(LevelHost* host);
    // isRefresh: the same level is reloaded (a retry).
    virtual void BeginLevel(bool isRefresh) {}
    virtual void EndLevel(bool isRefresh) {}
    virtual void UpdateLevel(float dt) {}
    virtual void FixedUpdateLevel(float dt) {}
    virtual void LateUpdateLevel(float dt) {}
    // A tutorial script's hooks (Tutorial.h): `words` is the line, `pos` the next word to
    // read, moved past what the hook reads. The base makes no wait, gives the screen point
    // (0, 0) and ignores the command.
    virtual std::unique_ptr<TutorialWaitCommand> CreateTutorialWaitCommand(
        Tutorial& tutorial, const std::vector<std::string>& words, int& pos) {
        return nullptr;
    }
    virtual engine::Vec2 GetTutorialScreenPosition(const std::vector<std::string>& words, int& pos) {
        return {0, 0};
    }
    virtual void RunTutorialCommand(const std::string& commandName, const std::vector<std::string>& words,
                                    int& pos) {}
    // After the flow controller saved the level as completed for a forced win.
    virtual void NotifyForceWin(bool showInterstitial) {}
    // Frees what the level no longer needs; run before a result is reported.
    virtual void Cleanup() {}

    bool HasPlayed() const { return hasPlayed; }
    // The game around the level; null once a host that is a scene object is destroyed.
    LevelHost* GetHost() const;
    // Counted pauses of the flow controller.
    void PauseGame();
    void ResumeGame();
    // Haptic pattern, Cleanup(), then the result to the flow controller.
    void SetWin();
    void SetLose();

protected:
    bool hasPlayed = false;

private:
    LevelHost* host = nullptr;
    // Set when the host is a scene object, so that a destroyed one reads as none.
    engine::Ref<engine::Handled> hostObject;
    bool hostIsObject = false;
};

}  // namespace Base
