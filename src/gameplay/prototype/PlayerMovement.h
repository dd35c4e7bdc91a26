#pragma once
// A prototype keyboard mover: W and S move it forward and back, A and D left and right (in its
// own frame; both of a pair cancel), and the mouse's horizontal axis turns it about the
// world's up axis.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class PlayerMovement : public engine::Component {
    DG_COMPONENT("PlayerMovement")
public:
    float movementSpeed = 10;
    float lookatspeed = 5;

    template <class V>
    void Fields(V& v) {
        v("movementSpeed", movementSpeed);
        v("lookatspeed", lookatspeed);
    }

    void Update() override;
};
