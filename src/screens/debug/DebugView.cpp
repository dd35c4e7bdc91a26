/*
 * Connects the debug screen's widgets to the command console and keeps the log text in step with
 * it. Awake wires the buttons and the input; OnLoaded subscribes to the console and opens it, and
 * OnUnloaded undoes both. While the view is loaded a log change renders the whole log anew, and
 * the console being toggled shut closes the view.
 */
#include "screens/debug/DebugView.h"

#include <cstdio>

#include "engine/console/CommandConsole.h"
#include "engine/input/Input.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/hud/HUDView.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(DebugView)

void DebugView::Awake() {
    UIView::Awake();
    screens::OnClick(consoleButton, this, &DebugView::ToggleConsole);
    screens::OnClick(hudButton, this, &DebugView::ToggleHUD);
    screens::OnClick(resetButton, this, &DebugView::ResetGame);
    screens::OnClick(enterButton, this, &DebugView::EnterCommand);
    screens::OnClick<UIView>(closeButton, this, &UIView::OnClose);
    if (engine::InputField* f = commandInput.Get()) f->onEndEdit.Add(this, &DebugView::OnInputEnd);
}

engine::CommandConsole* DebugView::Console() const {
    // Null when there is no application, so callers test the result before use.
    GameApplication* app = GameApplication::Instance();
    return app ? app->GetTerminal() : nullptr;
}

void DebugView::OnLoaded() {
    // The flag and the panel are reset together, because ToggleConsole works from the flag and not
    // from the panel's real state.
    showConsole = false;
    screens::Show(consolePanel, false);
    UpdateLog();
    if (engine::CommandConsole* c = Console()) {
        // The tokens are kept because OnUnloaded needs them to remove these two handlers.
        logToken = c->Log().onChanged.Add(this, &DebugView::UpdateLog);
        toggleToken = c->onToggled.Add(this, &DebugView::OnConsoleToggled);
        c->SetOpen(true, false);
    }
    // Opened by the console's key rather than the HUD's button: the HUD on screen, if any.
    if (!hud.Get())
        if (UIManager* views = UIManager::Instance())
            Init(views->GetActiveView<HUDView>(UILayer::FOREGROUND));
}

void DebugView::OnUnloaded() {
    if (engine::CommandConsole* c = Console()) {
        // Both handlers go before the console is closed, so that closing it here cannot lead back
        // through OnConsoleToggled into OnClose.
        c->Log().onChanged.Remove(logToken);
        c->onToggled.Remove(toggleToken);
        c->SetOpen(false, false);
    }
    logToken = toggleToken = -1;
}

void DebugView::Init(HUDView* h) { hud = engine::Ref<HUDView>(h); }

HUDView* DebugView::GetHUD() const { return hud.Get(); }

std::string DebugView::RenderLog(const engine::CommandConsole& console) {
    std::string out;
    for (const engine::LogBuffer::Item& item : console.Log().Items()) {
        // Six hex digits and the terminator take 7 of the 8 bytes; the mask keeps the number to
        // six digits. Zero padding matters for dark reds: 0x0000FF has to come out as "0000FF".
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X",
                      static_cast<unsigned>(console.ColorOf(item.kind).ToRGB24() & 0xFFFFFF));
        out += "<color=#";
        out += hex;
        out += ">";
        out += item.message;
        out += "</color>\n";
    }
    return out;
}

void DebugView::UpdateLog() {
    engine::CommandConsole* c = Console();
    // Without a console the text is emptied rather than left showing an old log.
    stringBuilder = c ? RenderLog(*c) : std::string();
    if (engine::Text* t = logText.Get()) t->SetText(stringBuilder);
    ForceScrollLogToBottom();
}

void DebugView::ForceScrollLogToBottom() {
    engine::ScrollRect* s = logScrollRect.Get();
    if (!s) return;
    s->SetVerticalNormalizedPosition(0);
    s->SetVelocity({0, 1000});
}

void DebugView::ToggleConsole() {
    showConsole = !showConsole;
    screens::Show(consolePanel, showConsole);
    if (showConsole) ForceScrollLogToBottom();
}

void DebugView::ToggleHUD() {
    if (HUDView* h = hud.Get()) h->ToggleVisible();
}

void DebugView::ResetGame() {
    if (GameApplication* app = GameApplication::Instance()) app->ResetGame();
}

void DebugView::EnterCommand() {
    engine::InputField* f = commandInput.Get();
    engine::CommandConsole* c = Console();
    if (!f || !c || f->text().empty()) return;
    // Copied before the field is emptied, since the command still needs the text. The field is
    // cleared first, so it is already blank while the command runs.
    const std::string line = f->text();
    f->SetTextWithoutNotify("");
    c->EnterCommand(line);
}

void DebugView::OnInputEnd(const std::string&) {
    // Return runs the line; a press elsewhere or Escape only ends the edit.
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) EnterCommand();
}

void DebugView::OnConsoleToggled(bool open) {
    if (!open) OnClose();
}
