#pragma once
// What the flow controller asks of the merge screen it pushes from "UI/Views/Merge" after a
// silent sign-in that met a data conflict: show the two balances and run the callback, once,
// when the player has chosen.
#include <functional>

class UIView;

class MergeScreen {
public:
    virtual ~MergeScreen() = default;
    virtual void InitWithEndCallback(std::function<void(UIView*)> callback) = 0;
};
