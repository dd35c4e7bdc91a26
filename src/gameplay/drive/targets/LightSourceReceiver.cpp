/*
 * Holds one static reference to the host component and casts it to the receiver interface on each
 * request.
 */
#include "gameplay/drive/targets/LightSourceReceiver.h"

namespace DriveGame {

void LightSourceReceiver::SetInstance(engine::Component* host) {
    instance = engine::Ref<engine::Component>(host);
}

// A replaced host may clear late: its handle no longer matches, so its successor stays registered.
void LightSourceReceiver::ClearInstance(engine::Component* host) {
    if (instance.GetHandle() == (host ? host->GetHandle() : engine::Handle{})) instance.Reset();
}

LightSourceReceiver* LightSourceReceiver::Instance() {
    return dynamic_cast<LightSourceReceiver*>(instance.Get());
}

}  // namespace DriveGame
