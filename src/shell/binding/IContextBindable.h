#pragma once
// A subscriber of the binding tree: told when a value that it reads changed, and
// asked to drop and rebuild its subscriptions when the tree's shape changed.
//
// Bound leaves never own their subscribers. Each subscriber carries a token that
// dies with it, and a subscriber that is still in memory but must not be called
// any more (a component marked destroyed) answers false to IsBindAlive(), so a
// leaf skips both kinds instead of calling into a dead object.
#include <memory>

class IContextBindable {
public:
    IContextBindable() = default;
    // A copy is a different subscriber with a token of its own.
    IContextBindable(const IContextBindable&) : IContextBindable() {}
    IContextBindable& operator=(const IContextBindable&) { return *this; }
    virtual ~IContextBindable() = default;

    virtual void UpdateBind() = 0;
    virtual void RecreateBinds() = 0;
    // Components answer !IsMarkedDestroyed().
    virtual bool IsBindAlive() const { return true; }

    std::weak_ptr<const void> BindToken() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>();
};
