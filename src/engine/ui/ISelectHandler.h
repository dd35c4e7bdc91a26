#pragma once
// Implemented by what can hold the keyboard focus (input fields): told when it
// becomes the event system's selected object, once a frame while it is, and when
// it stops being it.
namespace engine {

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnUpdateSelected() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
