#pragma once
// Where the driving level hands the colour moods of the "set_color" and "reset_color"
// events: the level's lighting manager, reached through the one live instance (none
// between scenes). The manager implements this and registers itself when it is created;
// a receiver whose object was destroyed reads as none, and the mood change is then dropped.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace DriveGame {

class ColorModifierReceiver {
public:
    virtual ~ColorModifierReceiver() = default;
    // A modifier's name, or none for the base colours.
    virtual void SetColorModifier(const std::optional<std::string>& name) = 0;

    // host: the component that is the receiver (it must derive from this class).
    static void SetInstance(engine::Component* host);
    // Clears the instance only when it is still this host.
    static void ClearInstance(engine::Component* host);
    static ColorModifierReceiver* Instance();

private:
    static inline engine::Ref<engine::Component> instance;
};

}  // namespace DriveGame
