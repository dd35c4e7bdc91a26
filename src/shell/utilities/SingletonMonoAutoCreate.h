#pragma once
// A scene component that creates itself on first use, as
// SingletonPersistentAutoCreate does, but is not kept across scene loads; its
// Instance is also cleared when the application quits. See AutoCreateSingleton.h.
#include "shell/utilities/AutoCreateSingleton.h"

namespace Orvane::Utilities {

template <class T>
class SingletonMonoAutoCreate : public AutoCreateSingleton<T, false> {};

}  // namespace Orvane::Utilities
