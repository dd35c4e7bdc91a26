#pragma once
// Implemented by components that tell layout groups and size fitters how big their
// object wants to be: minimum, preferred and flexible sizes per axis. A negative
// value says nothing; among the components of one object the highest
// layoutPriority that says something wins, and among equals the largest value.
namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
