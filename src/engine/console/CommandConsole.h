#pragma once
// The in-game command console: a log buffer fed by the engine log, a command shell, the five
// colours its log is drawn in, and a key that opens and closes it in the window. The console
// draws nothing itself: whoever shows it listens to onToggled and to the buffer's onChanged.
// Lines typed into it are kept in its buffer only, never in the engine log. Main thread only.
#include <string>
#include <string_view>

#include "engine/console/CommandShell.h"
#include "engine/console/LogBuffer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"

namespace engine {

class CommandConsole : public Component {
    DG_COMPONENT("CommandConsole")
public:
    Color foregroundColor{0.90f, 0.90f, 0.90f, 1};
    Color shellColor{0.15f, 0.88f, 0.82f, 1};
    Color inputColor{0.60f, 0.65f, 0.78f, 1};
    Color warningColor{1.00f, 0.78f, 0.24f, 1};
    Color errorColor{1.00f, 0.30f, 0.37f, 1};
    KeyCode toggleKey = KeyCode::BackQuote;

    template <class V>
    void Fields(V& v) {
        v("foregroundColor", foregroundColor);
        v("shellColor", shellColor);
        v("inputColor", inputColor);
        v("warningColor", warningColor);
        v("errorColor", errorColor);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    LogBuffer& Log() { return log_; }
    const LogBuffer& Log() const { return log_; }
    CommandShell& Shell() { return shell_; }
    // Registers a command (see CommandShell::AddCommand).
    bool RegisterCommand(CommandShell::Command command) { return shell_.AddCommand(std::move(command)); }

    // Runs one typed line: echoes it, then runs it or prints why not.
    void EnterCommand(std::string_view line);
    // A line from a command, in the shell colour.
    void Print(std::string_view line) { log_.Add(LogKind::ShellMessage, line); }
    Color ColorOf(LogKind kind) const;

    // Open while something shows it. The toggle key flips it and tells onToggled; a screen
    // that opens or closes on its own says so with notify false.
    bool IsOpen() const { return open_; }
    void SetOpen(bool open, bool notify = true);
    void Toggle() { SetOpen(!open_); }
    Multicast<bool> onToggled;

private:
    void PrintHelp();
    LogBuffer log_;
    CommandShell shell_;
    bool open_ = false;
};

}  // namespace engine
