#pragma once
// A state that is reached through a static Instance(): the T component of the
// state's own object, taken at creation. (The generic state is named IStateOf
// because C++ cannot have a class and a class template both named IState.)
//
// _instance is a Ref: it reads null once that component is destroyed; it is also
// cleared when the application quits.
#include "engine/core/Handle.h"
#include "shell/utilities/IState.h"

namespace Orvane {

template <class T>
class IStateOf : public IState {
public:
    static T* Instance() { return _instance.Get(); }

    void Awake() override { _instance = engine::Ref<T>(GetComponent<T>()); }
    void OnApplicationQuit() override { _instance.Reset(); }

protected:
    static inline engine::Ref<T> _instance;
};

}  // namespace Orvane
