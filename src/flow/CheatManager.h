#pragma once
// The scene's debug-code entry: scene controls send it Morse symbols, and the debug code of
// the remote configuration, tapped in full, switches the debug mode on (MorseCodeEntry.h says
// how a code is entered). Steps on unscaled time, so it decodes while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "shell/cheats/MorseCodeEntry.h"

class CheatManager : public engine::Component {
    DG_COMPONENT("CheatManager")
public:
    template <class V>
    void Fields(V& v) {}

    // The live one, or null.
    static CheatManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // '0' a dot, '1' a dash.
    void AddCheatSignal(char symbol) { entry.AddCheatSignal(symbol); }
    const MorseCodeEntry& Entry() const { return entry; }

private:
    MorseCodeEntry entry;
};
