#pragma once
// Runs a parsed game script inside the game's frame loop: a component whose routine takes
// the steps in order, one after the other, each over as many frames as it needs. Taps,
// drags and typing go through the input system (ScriptDevice.h) at the element's place on
// the screen (ScriptTargets.h), so a tap on a button that nothing hears fails the step that
// checks its effect, and a tap on a covered one fails at the tap.
//
// A tap first waits (tapWait) until its target is there, active, on the screen and not
// covered, and an event system is active; then it presses in one frame, releases in the next
// and waits for the click to be heard and what it started to begin. A wait-* step checks
// once a frame until it holds or its time-out passes; an expect-* step checks once, at once.
// Time is Time::realtimeSinceStartup(): real seconds in a window, the manual clock's game
// seconds headless (1/60 s a frame, running on while the game is paused). Headless, a
// time-out also waits for as many real seconds before it fails: the game's background work
// (reading files, decoding a song) runs on real time while headless frames race ahead, and a
// loaded machine must not fail a script. A wait step is game time alone.
//
// The first step that does not hold ends the script as failed; the last step, or quit, ends
// it as passed. Either way the world is asked to quit (unless quitWhenDone is off).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptAds.h"
#include "ScriptStep.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Object;
}

namespace GameScript {

class ScriptDevice;

class ScriptRunner : public engine::Component {
    DG_COMPONENT("GameScriptRunner")
public:
    // How long a tap waits for its target to be tappable (through a view's transition or a
    // fade), as a time-out.
    static constexpr double kTapWait = 5;
    double tapWait = kTapWait;

    struct Result {
        enum class Status { Running, Passed, Failed };
        Status status = Status::Running;
        int line = 0;        // the failed step's
        std::string source;  // its line
        std::string reason;  // why it failed
        int stepsPassed = 0;
    };

    // Relative screenshot files go under screenshotDir (the working folder when empty).
    void Setup(std::vector<ScriptStep> steps, std::shared_ptr<ScriptDevice> device,
               std::string screenshotDir);
    bool quitWhenDone = true;

    void Start() override;
    const Result& result() const { return result_; }
    // The step running now; null before the first and after the last.
    const ScriptStep* current() const;

private:
    engine::Routine Run();
    engine::Routine RunStep(const ScriptStep& s, std::string& failure);
    engine::Routine WaitView(const ScriptStep& s, std::string& failure);
    engine::Routine WaitState(const ScriptStep& s, std::string& failure);
    engine::Routine WaitGone(const ScriptStep& s, std::string& failure);
    engine::Routine Key(const ScriptStep& s);
    engine::Routine SignIn(const ScriptStep& s, std::string& failure);
    // tap and tap-text: waits for the target, then presses and releases on it.
    engine::Routine Tap(const ScriptStep& s, std::string& failure);
    // The step's target is there, active, on the screen, not covered, and an event system
    // would hear the press: true with the point to press, else false with why not.
    static bool Tappable(const ScriptStep& s, engine::Vec2& point, std::string& why);
    engine::Routine Drag(const ScriptStep& s, std::string& failure);
    engine::Routine Type(const ScriptStep& s);
    engine::Routine Wait(double seconds);
    engine::Routine Frames(int count);
    engine::Routine WindowChange(bool minimise);
    engine::Routine Screenshot(const ScriptStep& s, std::string& failure);
    static void ExpectText(const ScriptStep& s, std::string& failure);
    static void ExpectBind(const ScriptStep& s, std::string& failure);
    static void ExpectPaused(const ScriptStep& s, std::string& failure);
    engine::Routine WaitAd(const ScriptStep& s, std::string& failure);
    void ExpectAd(const ScriptStep& s, std::string& failure) const;
    void Finish(Result::Status status);

    // The end of a time-out: the script's time has reached end and, headless, as many real
    // seconds have passed too.
    struct Deadline {
        double end = 0;
        std::optional<std::chrono::steady_clock::time_point> realEnd;
        bool Passed() const;
    };
    static double Now();
    Deadline After(double seconds) const;
    std::string Seconds(double s) const;

    std::vector<ScriptStep> steps_;
    std::shared_ptr<ScriptDevice> device_;
    std::string screenshotDir_;
    size_t current_ = 0;
    bool started_ = false;
    Result result_;
    ScriptAds ads_;
};

}  // namespace GameScript
