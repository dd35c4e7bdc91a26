#pragma once
// Where hit targets hand their lights: the level's lighting manager, reached through the
// one live instance (none between scenes). The manager implements this and registers
// itself when it is created; a receiver whose object was destroyed reads as none.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gameplay/drive/targets/LightSource.h"

namespace DriveGame {

class LightSourceReceiver {
public:
    virtual ~LightSourceReceiver() = default;
    virtual void AddLightSource(const LightSource& source) = 0;

    // host: the component that is the receiver (it must derive from this class).
    static void SetInstance(engine::Component* host);
    // Clears the instance only when it is still this host.
    static void ClearInstance(engine::Component* host);
    static LightSourceReceiver* Instance();

private:
    static inline engine::Ref<engine::Component> instance;
};

}  // namespace DriveGame
