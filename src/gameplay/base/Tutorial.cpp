/*
 * Turns a script's text into commands and runs them against the level and its overlay. Load fills
 * the line list and asks for the overlay; Advance, the frame step, idles until that overlay is
 * there, then LoadCommand feeds lines to RunLine until one of them leaves a wait behind. The
 * tutorial and the push callback share one PendingView, so either may be done with it first. The
 * script's pauses are counted so that Unload can undo them.
 */
#include "gameplay/base/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "gameplay/base/Level.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

namespace Base {

namespace {
// The result points into the caller's characters, so it must not outlive them. It also strips the
// '\r' that a script with CRLF line ends leaves on its lines.
std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Past the last word it returns an empty string and leaves pos alone, so a missing argument and an
// empty word look the same to the caller.
std::string Word(const std::vector<std::string>& words, int& pos) {
    if (pos < 0 || static_cast<size_t>(pos) >= words.size()) return {};
    return words[static_cast<size_t>(pos++)];
}
}  // namespace

Tutorial::Tutorial(Level& l) : level(&l) {}

Tutorial::~Tutorial() { RemoveView(); }

Level* Tutorial::GetLevel() const { return level.Get(); }

TutorialOverlay* Tutorial::GetView() const {
    return pending ? dynamic_cast<TutorialOverlay*>(pending->view.Get()) : nullptr;
}

// There is at least one word in the result: a blank line gives a single empty string, which is why
// RunLine may call front() unchecked.
std::vector<std::string> Tutorial::SplitWords(std::string_view line) {
    std::vector<std::string> words;
    line = Trim(line);
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        words.emplace_back(
            line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

// A missing script returns before anything is changed, so a script loaded earlier keeps running.
bool Tutorial::Load(const std::string& name) {
    auto script = engine::Resources::Load<engine::TextAsset>(SCRIPT_PATH + name);
    if (!script) return false;
    lines.clear();
    std::string_view text = script->text;
    // A newline at the very end adds no empty line: "a\nb\n" gives two lines.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    curLine = 0;
    needStart = true;
    waitCommand.reset();
    RemoveView();
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Error("[Tutorial] no view manager: \"" + name + "\" has no overlay and does not run");
        return true;
    }
    auto state = std::make_shared<PendingView>();
    pending = state;
    // The callback holds the shared state and not `this`, so it stays valid when the tutorial is
    // destroyed first.
    views->PushView(VIEW_PATH, UILayer::FOREGROUND, [state](UIView* view) {
        if (!view) return;
        if (state->abandoned) {
            // Unloaded while the push was on its way: the overlay goes at once.
            if (UIManager* m = UIManager::Instance()) m->RemoveView(view);
            return;
        }
        state->view = engine::Ref<UIView>(view);
    });
    return true;
}

void Tutorial::Advance(float dt) {
    if (!GetView()) return;
    if (needStart) {
        needStart = false;
        LoadCommand();
        // A wait begun here is first polled on the next frame.
        return;
    }
    if (waitCommand && waitCommand->Poll(dt)) {
        // The wait is moved out first because LoadCommand runs no line while waitCommand is set.
        std::unique_ptr<TutorialWaitCommand> done = std::move(waitCommand);
        done->End();
        LoadCommand();
    }
}

void Tutorial::LoadCommand() {
    while (curLine < GetTotalLines() && !waitCommand) {
        const std::vector<std::string> words = SplitWords(lines[static_cast<size_t>(curLine)]);
        // Counted before the line runs, so that a "Wait" line is not started again once its wait
        // is over.
        curLine++;
        if (!RunLine(words)) return;
    }
}

bool Tutorial::RunLine(const std::vector<std::string>& words) {
    Level* l = level.Get();
    TutorialOverlay* view = GetView();
    if (!l || !view) return true;
    const std::string& command = words.front();
    int pos = 1;
    if (command == "Wait") {
        waitCommand = l->CreateTutorialWaitCommand(*this, words, pos);
        // The level made no wait for these words: the script goes straight on.
        if (!waitCommand) return true;
        waitCommand->Begin();
        return false;
    }
    if (command == "ShowHandTapAndHold") {
        view->ShowHandTapAndRun(l->GetTutorialScreenPosition(words, pos));
    } else if (command == "ShowHandTap") {
        view->ShowHandTap(l->GetTutorialScreenPosition(words, pos));
    } else if (command == "ShowHandRelease") {
        view->ShowHandRelease(l->GetTutorialScreenPosition(words, pos));
    } else if (command == "ShowHandSwipe") {
        // Two statements, because each call moves pos and C++ does not fix the order in which
        // arguments are evaluated.
        const engine::Vec2 from = l->GetTutorialScreenPosition(words, pos);
        const engine::Vec2 to = l->GetTutorialScreenPosition(words, pos);
        view->ShowHandSwipe(from, to);
    } else if (command == "HideHand") {
        view->HideHand();
    } else if (command == "PauseGame") {
        l->PauseGame();
        pauseCount++;
    } else if (command == "ResumeGame") {
        l->ResumeGame();
        pauseCount--;
    } else if (command == "AttachDisplay") {
        const std::string name = Word(words, pos), path = Word(words, pos);
        if (!name.empty() && !path.empty()) view->AttachDisplay(name, path);
    } else if (command == "DetachDisplay") {
        const std::string name = Word(words, pos);
        if (!name.empty()) view->DetachDisplay(name);
    } else {
        // Blank lines arrive here too, with an empty command.
        l->RunTutorialCommand(command, words, pos);
    }
    return true;
}

void Tutorial::Unload() {
    RemoveView();
    waitCommand.reset();
    Level* l = level.Get();
    for (; pauseCount > 0; pauseCount--)
        if (l) l->ResumeGame();
    pauseCount = 0;
}

// Taking the state out of `pending` first makes GetView null at once and a second call do nothing.
void Tutorial::RemoveView() {
    if (!pending) return;
    std::shared_ptr<PendingView> state = std::move(pending);
    if (UIView* view = state->view.Get()) {
        if (UIManager* m = UIManager::Instance()) m->RemoveView(view);
    } else {
        state->abandoned = true;
    }
}

}  // namespace Base
