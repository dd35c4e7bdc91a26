#pragma once
// A weak reference to a subscriber: Get() gives it only while it lives and may be
// called. Two refs name the same subscriber only while it lives, so a new object
// at a dead one's address is never mistaken for it.
#include <memory>

#include "shell/binding/IContextBindable.h"

class BindableRef {
public:
    explicit BindableRef(IContextBindable* bindable)
        : ptr_(bindable), token_(bindable ? bindable->BindToken() : std::weak_ptr<const void>()) {}

    IContextBindable* Get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        return ptr_->IsBindAlive() ? ptr_ : nullptr;
    }
    bool Refers(const IContextBindable* bindable) const {
        return bindable && ptr_ == bindable && !token_.expired();
    }
    bool SameAs(const BindableRef& o) const {
        return ptr_ == o.ptr_ && !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
    }
    // Gone for good (destroyed or no longer to be called).
    bool IsDead() const { return Get() == nullptr; }

private:
    IContextBindable* ptr_;
    std::weak_ptr<const void> token_;
};
