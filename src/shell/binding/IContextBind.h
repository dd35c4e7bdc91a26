#pragma once
// A node that holds subscribers (a bound leaf or a list).
class IContextBindable;

class IContextBind {
public:
    virtual ~IContextBind() = default;
    virtual void RemoveBind(IContextBindable* bindable) = 0;
};
