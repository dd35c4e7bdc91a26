#pragma once
// Implemented by a component that wants to hear, each time a camera is about to draw
// its object's renderer, which camera it is (the garage mirror renders its
// reflection for that camera then). The call comes before the camera starts
// drawing, so the component may render another camera from inside it.
namespace engine {

class Camera;

class WillRenderObject {
public:
    virtual ~WillRenderObject() = default;
    virtual void OnWillRenderObject(Camera& camera) = 0;
};

}  // namespace engine
