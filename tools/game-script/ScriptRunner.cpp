/*
 * Plays the steps given to Setup as one coroutine: Start launches Run, Run awaits RunStep for one
 * step at a time, and RunStep hands each kind to its own routine or check. Success and failure
 * travel through one string reference: a step that leaves it empty has passed, and a text written
 * there becomes the reason in result_ and ends the run through Finish. The time-out loops share
 * one shape: they test their condition first, then the Deadline, then give up the frame.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "ScriptCloud.h"
#include "ScriptDevice.h"
#include "ScriptParser.h"
#include "ScriptTargets.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/online/LocalSignInProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "flow/Game.h"
#include "gameplay/base/Tutorial.h"
#include "gameplay/music/Level.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "shell/binding/Context.h"

DG_REGISTER_COMPONENT(GameScript::ScriptRunner)

namespace GameScript {

namespace {

// Gives the running level the step's lines as the tutorial script NAME and loads it, as a level
// that runs a tutorial does; "" when it runs, else why not.
std::string RunTutorial(const ScriptStep& s) {
    Game* game = Game::Instance();
    auto* level = game ? dynamic_cast<Music::Level*>(game->GetLevel()) : nullptr;
    if (!level) return "no level is running to take the tutorial " + s.name;
    std::string text;
    size_t from = 0;
    // The test is <= so that a text ending in a bar still yields its last, empty line. For 'a | b'
    // (5 characters) the bar is at 2, giving 'a' and from = 3; the second pass finds no bar, trims
    // ' b' to 'b', sets from to 6 and ends the loop.
    while (from <= s.text.size()) {
        size_t bar = s.text.find('|', from);
        if (bar == std::string::npos) bar = s.text.size();
        std::string line = s.text.substr(from, bar - from);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
        from = bar + 1;
    }
    auto script = std::make_shared<engine::TextAsset>();
    script->text = text;
    engine::Resources::Add<engine::TextAsset>(Base::Tutorial::SCRIPT_PATH + s.name, script);
    if (!level->LoadTutorial(s.name)) return "the level did not load the tutorial " + s.name;
    return {};
}
using Kind = ScriptStep::Kind;
constexpr const char* TAG = "[game-script] ";

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }
}  // namespace

// Call it before Start: Run keeps a reference into steps_ across frames, and moving in a new list
// would leave that reference dangling. A null device is accepted here and reported by Run.
void ScriptRunner::Setup(std::vector<ScriptStep> steps, std::shared_ptr<ScriptDevice> device,
                         std::string screenshotDir) {
    steps_ = std::move(steps);
    device_ = std::move(device);
    screenshotDir_ = std::move(screenshotDir);
}

void ScriptRunner::Start() {
    // A second call must not launch a second Run: both would advance current_ and write result_.
    if (started_) return;
    started_ = true;
    StartRoutine(Run());
}

// The status test matters after quit or a failure, when current_ still points at the step that
// ended the script; the range test covers an empty list.
const ScriptStep* ScriptRunner::current() const {
    return result_.status == Result::Status::Running && started_ && current_ < steps_.size()
               ? &steps_[current_]
               : nullptr;
}

double ScriptRunner::Now() { return engine::Time::realtimeSinceStartup(); }

// Fixes the end at the moment of the call, so call it once ahead of a waiting loop, not inside it.
// Headless, 30 seconds are 1800 frames of 1/60 s, which may go by in a moment; the real clock
// still has to reach its own 30 seconds.
ScriptRunner::Deadline ScriptRunner::After(double seconds) const {
    Deadline d;
    d.end = Now() + seconds;
    // In a window the script's time is real time already.
    if (device_ && !device_->windowed())
        d.realEnd = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
    return d;
}

bool ScriptRunner::Deadline::Passed() const {
    return Now() >= end && (!realEnd || std::chrono::steady_clock::now() >= *realEnd);
}

std::string ScriptRunner::Seconds(double s) const {
    return engine::Numbers::Format(s) + " s of " +
           (device_ && device_->windowed() ? "real time" : "game time (and as long in real time)");
}

engine::Routine ScriptRunner::Run() {
    // The step routines use device_ without a test, so a missing one has to stop the script here.
    // No step has begun, so the result's line stays 0.
    if (!device_) {
        result_.reason = "the runner was given no device";
        Finish(Result::Status::Failed);
        co_return;
    }
    for (current_ = 0; current_ < steps_.size(); current_++) {
        const ScriptStep& s = steps_[current_];
        std::string failure;
        const double began = Now();
        co_await RunStep(s, failure);
        if (!failure.empty()) {
            result_.line = s.line;
            result_.source = s.source;
            result_.reason = failure;
            Finish(Result::Status::Failed);
            co_return;
        }
        result_.stepsPassed++;
        std::printf("game-script: line %d ok (%s s): %s\n", s.line,
                    engine::Numbers::FormatFixed(Now() - began, 2).c_str(), s.source.c_str());
        // Output to a pipe or file is buffered; flushing shows each passed step at once and keeps
        // the lines if the process dies in a later step.
        std::fflush(stdout);
        if (s.kind == Kind::Quit) break;
    }
    // Reached by quit as well as by running out of steps; an empty list passes too, with 0 steps.
    Finish(Result::Status::Passed);
}

void ScriptRunner::Finish(Result::Status status) {
    result_.status = status;
    if (status == Result::Status::Failed)
        engine::Log::Error(std::string(TAG) + "line " + std::to_string(result_.line) +
                           " failed: " + result_.reason);
    else
        engine::Log::Info(std::string(TAG) + std::to_string(result_.stepsPassed) + " steps passed");
    if (quitWhenDone)
        if (engine::World* w = engine::World::Get()) w->Quit();
}

// Kinds that need frames are awaited, the others finish within the current frame. Ad formats are
// dereferenced straight from ByName, so a step's name has to be one it knows; the parser checks
// names before anything runs.
engine::Routine ScriptRunner::RunStep(const ScriptStep& s, std::string& failure) {
    switch (s.kind) {
        case Kind::WaitView:
            co_await WaitView(s, failure);
            break;
        case Kind::WaitState:
            co_await WaitState(s, failure);
            break;
        case Kind::Tap:
        case Kind::TapText:
            co_await Tap(s, failure);
            break;
        case Kind::Drag:
            co_await Drag(s, failure);
            break;
        case Kind::Type:
            co_await Type(s);
            break;
        case Kind::Wait:
            co_await Wait(s.seconds);
            break;
        case Kind::ExpectText:
            ExpectText(s, failure);
            break;
        case Kind::ExpectBind:
            ExpectBind(s, failure);
            break;
        case Kind::ExpectPaused:
            ExpectPaused(s, failure);
            break;
        case Kind::Minimise:
            co_await WindowChange(true);
            break;
        case Kind::Restore:
            co_await WindowChange(false);
            break;
        case Kind::Screenshot:
            co_await Screenshot(s, failure);
            break;
        case Kind::ShowAd:
            ads_.Show(*ScriptAds::ByName(s.name), failure);
            break;
        case Kind::WaitAd:
            co_await WaitAd(s, failure);
            break;
        case Kind::ExpectAd:
            ExpectAd(s, failure);
            break;
        case Kind::AdNetwork:
            ScriptAds::Configure(s.name, s.path, s.text, failure);
            break;
        case Kind::OpenGarage:
            if (Game* g = Game::Instance())
                g->OpenGarage();
            else
                failure = "no flow controller to open the garage";
            break;
        case Kind::WaitGone:
            co_await WaitGone(s, failure);
            break;
        case Kind::Key:
            co_await Key(s);
            break;
        case Kind::SignIn:
            co_await SignIn(s, failure);
            break;
        case Kind::Tutorial:
            failure = RunTutorial(s);
            break;
        case Kind::CloudAccount:
            // After is evaluated once, as the step starts, and the callback holds a copy of that
            // Deadline, so each call asks about the same end.
            co_await ScriptCloud::MakeAccount(
                s.name, s.path, static_cast<int>(s.x1),
                [end = After(ScriptParser::kDefaultTimeout)] { return end.Passed(); }, failure);
            break;
        case Kind::Quit:
            break;
    }
}

engine::Routine ScriptRunner::WaitGone(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(s.seconds);
    // Looks through all the views of the layers, not just the top ones, so a view hidden beneath
    // another still counts as present. A view that is not there at the start passes the step at
    // once; if it has yet to open, the script has to wait for it first.
    auto present = [&s] {
        for (UIView* v : ScriptTargets::ViewsTopFirst())
            if (ScriptTargets::ViewName(*v) == s.name) return true;
        return false;
    };
    while (present()) {
        if (end.Passed()) {
            failure = "the view " + Quote(s.name) + " is still there after " + Seconds(s.seconds);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine ScriptRunner::Key(const ScriptStep& s) {
    const int scan = static_cast<int>(s.x1);
    device_->Key(true, s.state, scan);
    // The key stays down for a frame, so code that polls the keys once a frame can see it held
    // before the release.
    co_await engine::NextFrame();
    device_->Key(false, s.state, scan);
    co_await engine::NextFrame();
}

namespace {

// Facebook's provider comes from any account implementation; every other name means Google's,
// which is taken only from the Android one. Null means there is none at present, and SignIn asks
// again in the next frame until its time-out.
engine::online::LocalSignInProvider* LocalProvider(const std::string& name) {
    auto* accounts = Orvane::Accounts::AccountManager::Instance();
    Orvane::Accounts::AccountManagerImpl* impl = accounts ? accounts->GetImpl() : nullptr;
    if (!impl) return nullptr;
    if (name == "facebook") return impl->FacebookProvider();
    auto* android = dynamic_cast<Orvane::Accounts::AccountManagerAndroidImpl*>(impl);
    return android ? android->GoogleProvider() : nullptr;
}

}  // namespace

engine::Routine ScriptRunner::SignIn(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(ScriptParser::kDefaultTimeout);
    engine::online::LocalSignInProvider* provider = nullptr;
    while (!(provider = LocalProvider(s.name))) {
        if (end.Passed()) {
            failure = "no " + s.name + " sign-in after " + Seconds(ScriptParser::kDefaultTimeout);
            co_return;
        }
        co_await engine::NextFrame();
    }
    // On success path is passed for both arguments; for an outcome other than success or cancel it
    // is the error text. The step ends once the answer is handed over and does not wait for the
    // game to react.
    if (s.text == "success")
        provider->ScriptSuccess(s.path, s.path);
    else if (s.text == "cancel")
        provider->ScriptCancel();
    else
        provider->ScriptFailure(s.path);
}

engine::Routine ScriptRunner::WaitAd(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(s.seconds);
    while (!ScriptAds::Ready(*ScriptAds::ByName(s.name))) {
        if (end.Passed()) {
            failure = "no " + s.name + " ad ready after " + Seconds(s.seconds);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void ScriptRunner::ExpectAd(const ScriptStep& s, std::string& failure) const {
    const std::string got = ads_.Outcome(*ScriptAds::ByName(s.name));
    if (got != s.text)
        failure = "the " + s.name + " ad's outcome is " + Quote(got) + ", not " + Quote(s.text);
}

// ---------------------------------------------------------------- waiting

engine::Routine ScriptRunner::Frames(int count) {
    for (int i = 0; i < count; i++) co_await engine::NextFrame();
}

engine::Routine ScriptRunner::Wait(double seconds) {
    // A length of 0 or less gives up no frame at all; half a second headless takes about 30
    // frames.
    const double end = Now() + seconds;
    while (Now() < end) co_await engine::NextFrame();
}

engine::Routine ScriptRunner::WaitView(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(s.seconds);
    while (!ScriptTargets::TopViewNamed(s.name) && !ScriptTargets::PanelNamed(s.name)) {
        if (end.Passed()) {
            failure = "no view " + Quote(s.name) + " on top of its layer after " + Seconds(s.seconds) +
                      " (on top: " + ScriptTargets::TopViewNames() + ")";
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine ScriptRunner::WaitState(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(s.seconds);
    for (;;) {
        // Fetched anew each frame, since the flow controller may appear while the step waits; the
        // message tells a missing one from a wrong state.
        Game* game = Game::Instance();
        if (game && static_cast<int>(game->GetState()) == s.state) co_return;
        if (end.Passed()) {
            failure = game ? "the state is " + ScriptParser::StateName(static_cast<int>(game->GetState())) +
                                 ", not " + s.name + ", after " + Seconds(s.seconds)
                           : "there is no flow controller (Game) after " + Seconds(s.seconds);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- input

bool ScriptRunner::Tappable(const ScriptStep& s, engine::Vec2& point, std::string& why) {
    // The point counts only when the answer is true, as it is set before the last checks. The
    // caller passes why empty, or tap-text would keep an older reason.
    engine::Object* target = nullptr;
    if (s.kind == Kind::Tap) {
        target = ScriptTargets::Find(s.path, why);
        if (!target) return false;
    } else {
        std::vector<engine::Button*> buttons = ScriptTargets::ButtonsLabelled(s.text);
        if (buttons.empty()) {
            why = "no active button reads " + Quote(s.text) + " (labels: " + ScriptTargets::ButtonLabels() +
                  ")";
            return false;
        }
        // Of several, the one a finger can reach; covered or off-screen ones are not it.
        std::vector<engine::Object*> reachable;
        // Keeps the first button's reason in why, for the case that none can be reached. With two
        // OK buttons, one of them beneath a popup, the covered one drops out and the other is
        // tapped.
        for (engine::Button* b : buttons) {
            engine::Rect r;
            std::string whyNot;
            if (ScriptTargets::ScreenRect(b->gameObject(), r, whyNot) &&
                ScriptTargets::Reaches(b->gameObject(), r.center(), whyNot))
                reachable.push_back(b->gameObject());
            else if (why.empty())
                why = whyNot;
        }
        if (reachable.empty()) return false;
        // Two buttons that can both be pressed are an error, not a guess. Tap tries again each
        // frame, so a twin that is on its way out only delays the tap.
        if (reachable.size() > 1) {
            why = std::to_string(reachable.size()) + " buttons read " + Quote(s.text) + ":";
            for (engine::Object* o : reachable) why += " " + ScriptTargets::Describe(o);
            return false;
        }
        target = reachable.front();
    }
    engine::Rect r;
    if (!ScriptTargets::ScreenRect(target, r, why)) return false;
    point = r.center();
    if (!ScriptTargets::Reaches(target, point, why)) return false;
    if (!engine::EventSystem::current()) {
        why = "no EventSystem is active in the scenes: nothing would turn the press on " +
              ScriptTargets::Describe(target) + " into an interface event";
        return false;
    }
    return true;
}

engine::Routine ScriptRunner::Tap(const ScriptStep& s, std::string& failure) {
    const Deadline end = After(tapWait);
    engine::Vec2 p;
    std::string why;
    // The press follows in the same frame as the check that held, so p is where the target lies
    // now, even if it moved while the loop waited.
    while (!Tappable(s, p, why)) {
        if (end.Passed()) {
            failure = why + " (for " + Seconds(tapWait) + ")";
            co_return;
        }
        // Without this, tap-text would report the reason of the first try at the time-out, not the
        // latest one.
        why.clear();
        co_await engine::NextFrame();
    }
    device_->MouseButton(true, p);
    co_await engine::NextFrame();
    device_->MouseButton(false, p);
    co_await Frames(2);  // the release, then what the click started
}

engine::Routine ScriptRunner::Drag(const ScriptStep& s, std::string& failure) {
    // Nothing here writes failure: a drag goes ahead whatever lies under it, and a later step has
    // to check its effect.
    const engine::Vec2 screen = device_->ScreenSize();
    // Script fractions count y from the top, device points from the bottom, hence the flip. On a
    // 1920 x 1080 screen, 0.5 0.25 becomes (960, 810).
    auto at = [&](float fx, float fy) { return engine::Vec2{fx * screen.x, (1.0f - fy) * screen.y}; };
    const engine::Vec2 from = at(s.x1, s.y1), to = at(s.x2, s.y2);
    device_->MouseButton(true, from);
    const double start = Now();
    for (;;) {
        co_await engine::NextFrame();
        // Progress follows the clock, not the number of frames: 0.5 s into a 2 s drag gives t =
        // 0.25. With 0 seconds t is 1 straight away, which avoids a division by zero and makes one
        // jump to the end.
        double t = s.seconds > 0 ? (Now() - start) / s.seconds : 1.0;
        t = std::clamp(t, 0.0, 1.0);
        device_->MouseMove(from + (to - from) * static_cast<float>(t));
        if (t >= 1.0) break;
    }
    co_await engine::NextFrame();
    device_->MouseButton(false, to);
    co_await Frames(2);
}

engine::Routine ScriptRunner::Type(const ScriptStep& s) {
    device_->Type(s.text);
    co_await Frames(2);
}

engine::Routine ScriptRunner::WindowChange(bool minimise) {
    if (minimise)
        device_->Minimise();
    else
        device_->Restore();
    co_await Frames(2);
}

engine::Routine ScriptRunner::Screenshot(const ScriptStep& s, std::string& failure) {
    std::filesystem::path file(s.path);
    if (file.is_relative() && !screenshotDir_.empty()) file = std::filesystem::path(screenshotDir_) / file;
    // Headless the step passes with a note, so one script can run in both modes; neither folder
    // nor file is made.
    if (!device_->windowed()) {
        std::printf("game-script: line %d: headless, no screenshot is taken (%s)\n", s.line, file.c_str());
        co_return;
    }
    // With ec, create_directories reports an error instead of throwing; the step's verdict is left
    // to SaveFrame, which is given failure.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    co_await engine::EndOfFrame();  // the frame is drawn and not yet presented
    device_->SaveFrame(file.string(), failure);
}

// ---------------------------------------------------------------- checks

void ScriptRunner::ExpectText(const ScriptStep& s, std::string& failure) {
    engine::Object* o = ScriptTargets::Find(s.path, failure);
    if (!o) return;
    engine::Text* t = ScriptTargets::TextOf(o);
    if (!t) {
        failure = "no active Text on or below " + s.path;
        return;
    }
    if (!ScriptTargets::Reads(*t, s.text))
        failure = ScriptTargets::Describe(t->gameObject()) + " reads " + Quote(ScriptTargets::Shown(*t)) +
                  ", not " + Quote(s.text);
}

void ScriptRunner::ExpectBind(const ScriptStep& s, std::string& failure) {
    if (!Context::Root) {
        failure = "there is no binding tree";
        return;
    }
    // Looking up the node first tells a container from a value, and GetData is asked only once the
    // node is known to exist.
    std::shared_ptr<ContextBase> node = Context::Root->GetDataNode(s.path);
    if (node && node->GetContext()) {
        failure = "the binding tree's " + Quote(s.path) + " is a container, not a value";
        return;
    }
    std::optional<std::string> text = node ? Context::Root->GetData(s.path).ToText() : std::nullopt;
    if (!text) {
        failure = "the binding tree has no value at " + Quote(s.path);
        return;
    }
    if (*text == s.text) return;
    // Texts that differ may still be the same number, such as 2.50 and 2.5. The tolerance is a
    // millionth of the expected value, and at least 0.000001: against 1000, a value of 1000.0005
    // passes and 1000.002 fails.
    std::optional<double> have = engine::Numbers::ParseDouble(*text),
                          want = engine::Numbers::ParseDouble(s.text);
    if (have && want && std::fabs(*have - *want) <= 1e-6 * std::max(1.0, std::fabs(*want))) return;
    failure = Quote(s.path) + " reads " + Quote(*text) + ", not " + Quote(s.text);
}

void ScriptRunner::ExpectPaused(const ScriptStep& s, std::string& failure) {
    Game* game = Game::Instance();
    if (!game) {
        failure = "there is no flow controller (Game)";
        return;
    }
    const int count = game->GetPauseCount();
    const float scale = engine::Time::timeScale();
    // Count and scale must agree. With a count of 1 and a scale of 1, or 0 and 0, neither flag is
    // set, so yes and no both fail and the message shows the two numbers.
    const bool paused = count > 0 && scale == 0;
    const bool running = count == 0 && scale != 0;
    if (s.yes ? paused : running) return;
    failure = std::string(s.yes ? "not paused" : "paused") + ": the pause count is " + std::to_string(count) +
              " and the time scale " + engine::Numbers::Format(scale);
}

}  // namespace GameScript
