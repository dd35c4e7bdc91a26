/*
 * Joins the log buffer, the command shell and the toggle key into one component. Typed lines are
 * echoed to the buffer and then run by the shell, while each update pumps the buffer before
 * checking the key.
 */
#include "engine/console/CommandConsole.h"

#include "engine/input/Input.h"

namespace engine {

DG_REGISTER_COMPONENT(CommandConsole)

void CommandConsole::Awake() {
    log_.Attach();
    shell_.AddCommand(
        {"help", "List the commands", 0, 0, {}, [this](std::span<const CommandArg>) { PrintHelp(); }});
}

void CommandConsole::OnDestroy() { log_.Detach(); }

void CommandConsole::Update() {
    log_.Pump();
    if (toggleKey != KeyCode::None && Input::GetKeyDown(toggleKey)) Toggle();
}

void CommandConsole::EnterCommand(std::string_view line) {
    // Only the echo is shortened; the shell gets the whole line.
    log_.Add(LogKind::Input, std::string("> ") + std::string(line.substr(0, CommandShell::kMaxLineBytes)));
    CommandShell::Result r = shell_.Run(line);
    if (!r.ran && !r.error.empty()) log_.Add(LogKind::Error, r.error);
}

void CommandConsole::PrintHelp() {
    for (const auto& [name, c] : shell_.Commands()) Print(name + ": " + c.help);
}

Color CommandConsole::ColorOf(LogKind kind) const {
    switch (kind) {
        case LogKind::Warning:
            return warningColor;
        case LogKind::Message:
            return foregroundColor;
        case LogKind::Input:
            return inputColor;
        case LogKind::ShellMessage:
            return shellColor;
        // Kinds not listed above take the error colour.
        default:
            break;
    }
    return errorColor;
}

void CommandConsole::SetOpen(bool open, bool notify) {
    // Setting the current state again notifies nobody. The new state is stored first, so listeners
    // already see it through IsOpen.
    if (open == open_) return;
    open_ = open;
    if (notify) onToggled.Invoke(open_);
}

}  // namespace engine
