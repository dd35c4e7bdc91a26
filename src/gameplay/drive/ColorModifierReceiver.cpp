/*
 * Keeps a handle to the one component that receives colour moods and casts it to the receiver
 * interface at each request.
 */
#include "gameplay/drive/ColorModifierReceiver.h"

namespace DriveGame {

void ColorModifierReceiver::SetInstance(engine::Component* host) {
    instance = engine::Ref<engine::Component>(host);
}

void ColorModifierReceiver::ClearInstance(engine::Component* host) {
    if (instance.Get() == host) instance.Reset();
}

ColorModifierReceiver* ColorModifierReceiver::Instance() {
    return dynamic_cast<ColorModifierReceiver*>(instance.Get());
}

}  // namespace DriveGame
