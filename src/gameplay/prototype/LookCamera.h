#pragma once
// A prototype mouse-look camera: while the right mouse button is held the mouse turns it (its
// pitch kept within 89.5 degrees of level); while U is held it sits high above the origin.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class LookCamera : public engine::Component {
    DG_COMPONENT("LookCamera")
public:
    static constexpr float MAX_PITCH = 89.5f;

    float mouseSensitivityX = 5;
    float mouseSensitivityY = 5;
    float rotY = 0;
    float speedNormal = 10;  // kept with the settings; nothing moves by them
    float speedFast = 50;

    template <class V>
    void Fields(V& v) {
        v("mouseSensitivityX", mouseSensitivityX);
        v("mouseSensitivityY", mouseSensitivityY);
        v("speedNormal", speedNormal);
        v("speedFast", speedFast);
    }

    void Start() override;
    void Update() override;
    // Turns by the mouse axes' movement (x to the right, y up).
    void Look(float mouseX, float mouseY);
};
