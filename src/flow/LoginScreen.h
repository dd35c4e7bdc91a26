#pragma once
// What the flow controller asks of the login screen it pushes from "UI/Views/Login": the
// callback run, once, when the screen ends (signed in, as a guest, or cancelled); the
// screen's own type lives with the screens, above the flow.
#include <functional>

class UIView;

class LoginScreen {
public:
    virtual ~LoginScreen() = default;
    virtual void SetEndCallback(std::function<void(UIView*)> callback) = 0;
};
