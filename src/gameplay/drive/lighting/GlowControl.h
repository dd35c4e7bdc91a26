#pragma once
// Bloom on a camera: what the camera drew is thresholded into a quarter-size image,
// blurred into a half-size one, and added back over the picture in BloomColor x
// BloomAmount. glowMaterial carries the three passes of the "Glow" shader (threshold,
// blur, combine); without one the effect switches itself off and the camera draws plainly.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

class GlowControl : public engine::Component, public engine::ImageEffect {
    DG_COMPONENT("GlowControl")
public:
    static constexpr int THRESHOLD_PASS = 0;
    static constexpr int BLUR_PASS = 1;
    static constexpr int COMBINE_PASS = 2;

    float BlurAmount = 2;
    engine::Color BloomColor = engine::Color::White();
    float BloomAmount = 1;
    float BloomThreshold = 0.2f;
    std::shared_ptr<engine::Material> glowMaterial;

    template <class V>
    void Fields(V& v) {
        v("BlurAmount", BlurAmount);
        v("BloomColor", BloomColor);
        v("BloomAmount", BloomAmount);
        v("BloomThreshold", BloomThreshold);
        v("glowMaterial", glowMaterial);
    }

    void Awake() override;
    void OnRenderImage(engine::Renderer& renderer, const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;
};
