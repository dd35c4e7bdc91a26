#pragma once
// A persistent service that creates itself on first use: Instance() finds the T in
// the loaded scenes or makes a host object named after the type, and keeps the
// host across scene loads. See AutoCreateSingleton.h.
//
//   class TrackingManager : public Orvane::Utilities::SingletonPersistentAutoCreate<TrackingManager> {
//       DG_COMPONENT("TrackingManager") ...
//   };
#include "shell/utilities/AutoCreateSingleton.h"

namespace Orvane::Utilities {

template <class T>
class SingletonPersistentAutoCreate : public AutoCreateSingleton<T, true> {};

}  // namespace Orvane::Utilities
