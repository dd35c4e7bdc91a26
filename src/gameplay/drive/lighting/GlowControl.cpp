/*
 * Draws bloom after the camera in three blits: source to quarter size, quarter to half size, then
 * source plus half to the destination. The settings are written into the material on each call, so
 * changed fields show in the next image. Awake checks the material first and disables the
 * component if it cannot serve.
 */
#include "gameplay/drive/lighting/GlowControl.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

DG_REGISTER_COMPONENT(GlowControl)

namespace {
constexpr std::string_view kBlurAmount = "_BlurAmount";
constexpr std::string_view kBloomColor = "_BloomColor";
constexpr std::string_view kBloomAmount = "_BloomAmount";
constexpr std::string_view kThreshold = "_Threshold";
constexpr std::string_view kBloomTex = "_BloomTex";
}  // namespace

void GlowControl::Awake() {
    // Passes count from 0, so a count above COMBINE_PASS (2) means at least three.
    if (glowMaterial && glowMaterial->GetShader() && glowMaterial->GetShader()->PassCount() > COMBINE_PASS)
        return;
    // The camera would otherwise hand its picture to an effect that cannot pass it on.
    engine::Log::Error("[GlowControl] " + name() +
                       ": glowMaterial needs a shader of three passes; bloom is off");
    SetEnabled(false);
}

void GlowControl::OnRenderImage(engine::Renderer& renderer,
                                const std::shared_ptr<engine::RenderTexture>& source,
                                const std::shared_ptr<engine::RenderTexture>& destination) {
    if (!glowMaterial) return;  // switched off at creation
    engine::Material& m = *glowMaterial;
    m.SetFloat(kBlurAmount, BlurAmount);
    m.SetColor(kBloomColor, BloomColor);
    m.SetFloat(kBloomAmount, BloomAmount);
    m.SetFloat(kThreshold, BloomThreshold);

    const int w = renderer.ScreenWidth(), h = renderer.ScreenHeight();
    // On a 1920 x 1080 screen half is 960 x 540 and quarter 480 x 270. Both are borrowed from the
    // pool and must be released on the way out.
    std::shared_ptr<engine::RenderTexture> half = renderer.Temporaries().Get(w / 2, h / 2, false);
    std::shared_ptr<engine::RenderTexture> quarter = renderer.Temporaries().Get(w / 4, h / 4, false);

    renderer.Blit(source, quarter, m, THRESHOLD_PASS);
    renderer.Blit(quarter, half, m, BLUR_PASS);
    renderer.Temporaries().Release(quarter);

    m.SetTexture(kBloomTex, half);
    renderer.Blit(source, destination, m, COMBINE_PASS);
    m.SetTexture(kBloomTex, nullptr);  // the image goes back to the pool; keep no hold on it
    renderer.Temporaries().Release(half);
}
