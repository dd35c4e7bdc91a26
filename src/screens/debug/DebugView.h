#pragma once
// The debug screen ("UI/Views/Debug") over the command console: the console's log in its
// colours in a scrolling text, a console panel with a command input, and switches for the HUD
// and a game reset. The HUD's debug button opens it and hands it the HUD; the console's toggle
// key opens it too (it then finds the HUD itself, when one is shown) and closes it again.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/hud/HudLink.h"
#include "shell/views/UIView.h"

namespace engine {
class CommandConsole;
}

class DebugView : public UIView, public HudLink {
    DG_COMPONENT("DebugView")
public:
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::InputField> commandInput;
    engine::Ref<engine::Object> consolePanel;
    engine::Ref<engine::ScrollRect> logScrollRect;
    engine::Ref<engine::Object> consoleButton;
    engine::Ref<engine::Object> hudButton;
    engine::Ref<engine::Object> resetButton;
    engine::Ref<engine::Object> enterButton;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("logText", logText);
        v("commandInput", commandInput);
        v("consolePanel", consolePanel);
        v("logScrollRect", logScrollRect);
        v("consoleButton", consoleButton);
        v("hudButton", hudButton);
        v("resetButton", resetButton);
        v("enterButton", enterButton);
        v("closeButton", closeButton);
    }

    void Awake() override;
    void OnLoaded() override;
    void OnUnloaded() override;

    void SetHUD(HUDView* h) override { Init(h); }
    void Init(HUDView* h);
    HUDView* GetHUD() const;

    void UpdateLog();
    void ForceScrollLogToBottom();
    void ToggleConsole();
    bool IsConsoleShown() const { return showConsole; }
    void ToggleHUD();
    void ResetGame();
    void EnterCommand();

    // The log as rich text: one "<color=#RRGGBB>message</color>\n" line per item.
    static std::string RenderLog(const engine::CommandConsole& console);

private:
    void OnInputEnd(const std::string& text);
    void OnConsoleToggled(bool open);
    engine::CommandConsole* Console() const;

    engine::Ref<HUDView> hud;
    std::string stringBuilder;
    bool showConsole = false;
    int logToken = -1;
    int toggleToken = -1;
};
