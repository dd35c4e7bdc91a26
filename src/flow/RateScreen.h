#pragma once
// What the flow controller asks of the rate prompt it pushes from "UI/Views/Rate" before
// the win screen: a callback run once the prompt has closed.
#include <functional>

class RateScreen {
public:
    virtual ~RateScreen() = default;
    virtual void SetCloseCallback(std::function<void()> callback) = 0;
};
