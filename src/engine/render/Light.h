#pragma once
// A light of the scene. The render walk publishes, each frame, the first enabled
// directional light as the globals "_LightDirection" (towards the light: the
// object's rotation applied to (0, 0, -1)) and "_LightColor" (colour x intensity),
// and the sum of the ambient lights as "_AmbientColor"; zero when there is none.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Light : public Component {
    DG_COMPONENT("Light")
public:
    enum class Type { Directional = 0, Ambient = 1 };
    Type lightType = Type::Directional;
    Color color = Color::White();
    float intensity = 1;

    template <class V>
    void Fields(V& v) {
        v("lightType", lightType);
        v("color", color);
        v("intensity", intensity);
    }

    // Towards the light.
    Vec3 Direction() const;
};

}  // namespace engine
