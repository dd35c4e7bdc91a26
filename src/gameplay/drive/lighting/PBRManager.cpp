/*
 * Keeps the ambient coefficients in stages: the loaded originals, the working set scaled by the
 * mood and raised by flashes, and the packed vectors sent to the renderer's globals. Awake fills
 * the originals, BeginLevel records the base mood and uploads through Setup, and UpdateLevel then
 * rebuilds and uploads only while lightDirty is set. Mood changes and flashes merely record state
 * and leave the work to the next update, whereas SetAdditionalAmbientColor uploads at once.
 * EndLevel hands the light and skybox back.
 */
#include "gameplay/drive/lighting/PBRManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::PBRManager)

using engine::Color;
using engine::Vec3;
using engine::Vec4;

namespace DriveGame {

namespace {
constexpr const char* TAG = "[PBRManager] ";
constexpr float kPi = engine::kPi;

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }
}  // namespace

// ---------------------------------------------------------------- creation

void PBRManager::Awake() {
    instance = engine::Ref<PBRManager>(this);
    ColorModifierReceiver::SetInstance(this);
    LightSourceReceiver::SetInstance(this);

    if (!data)
        engine::Log::Error(std::string(TAG) + name() + ": no lighting data; the ambient light is black");
    shCoeffs = data ? data->shCoeffs : std::vector<Vec3>{};
    // Guarantees nine entries even without data, so that index 0 can be read just below.
    shCoeffs.resize(PBRData::SH_COEFF_COUNT);
    shCoeffsOriginal = shCoeffs;
    baseAmbientSHCoeff = shCoeffs[0];

    colorModifierMap.clear();
    for (const ColorModifier& m : colorModifiers) {
        // emplace leaves an existing entry untouched and reports false, which is how a repeated
        // name is noticed.
        if (!colorModifierMap.emplace(m.name, m).second)
            engine::Log::Error(std::string(TAG) + name() + ": the colour modifier \"" + m.name +
                               "\" is listed twice; names must be unique, the first is kept");
    }
}

void PBRManager::OnDestroy() {
    // A later manager may have taken over; only this one's own registration goes.
    if (instance.GetHandle() == GetHandle()) instance.Reset();
    ColorModifierReceiver::ClearInstance(this);
    LightSourceReceiver::ClearInstance(this);
}

// Null when there is no render system; callers check for it and skip their uploads.
engine::Renderer* PBRManager::SceneRenderer() {
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    return rs ? &rs->renderer() : nullptr;
}

// ---------------------------------------------------------------- level

void PBRManager::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));

    engine::Renderer* r = SceneRenderer();
    // Begun again without an end: the scene's skybox is still the copy made last time.
    if (!(skyboxMaterial && r && r->Skybox() == skyboxMaterial))
        skyboxBaseMaterial = r ? r->Skybox() : nullptr;
    // Dropped only after the comparison above, which needs the old copy to recognise it in the
    // renderer.
    skyboxMaterial.reset();
    if (skyboxColorPropertyName.empty() || !skyboxBaseMaterial) {
        skyboxBaseColor = Color::White();
    } else {
        skyboxBaseColor = skyboxBaseMaterial->GetColor(skyboxColorPropertyName, Color::White());
        skyboxMaterial = engine::Material::CopyOf(*skyboxBaseMaterial);
        // r cannot be null here: the base material either came from r just now or was kept after r
        // had been tested.
        r->SetSkybox(skyboxMaterial);
    }
    skyboxCurrentColor = skyboxBaseColor;
    shCurrentColorScale = Vec3(1, 1, 1);
    if (engine::Light* light = envLight.Get()) {
        lightBaseColor = lightCurrentColor = light->color;
        lightBaseIntensity = lightCurrentIntensity = light->intensity;
    }
    // A blend still running from before is cancelled, so the level starts at the base mood.
    isInTransition = false;
    transitionTimer = 0;
    Setup();
}

void PBRManager::Setup() {
    shMaterialVectors.resize(SH_VECTOR_COUNT);
    // Starts again from the asset, which drops any mood scale, flash or additional colour left in
    // the working set.
    shCoeffs.assign(PBRData::SH_COEFF_COUNT, Vec3());
    if (data)
        std::copy_n(data->shCoeffs.begin(), std::min(data->shCoeffs.size(), shCoeffs.size()),
                    shCoeffs.begin());

    engine::Light* light = envLight.Get();
    if (engine::Renderer* r = SceneRenderer()) {
        engine::ShaderProperties& g = r->Globals();
        // Back turned by the light's rotation points against the light's forward direction.
        const Vec3 from = light ? light->transform().rotation() * Vec3::Back() : Vec3();
        g.SetVector("_RuzizoLightPos", {from.x, from.y, from.z, 0});
        g.SetTexture("_RuzizoEnvMap", data ? data->environmentMap : nullptr);
    }
    if (light) {
        // Read again from the light itself, so a Setup called without BeginLevel still uploads the
        // light as it stands.
        lightCurrentColor = light->color;
        lightCurrentIntensity = light->intensity;
    }
    UploadSHCoeffs();
    UploadLight();
    lightDirty = false;
}

void PBRManager::EndLevel() {
    LevelItem::EndLevel();
    engine::Renderer* r = SceneRenderer();
    // The globals belong to the renderer and would otherwise keep holding the level's cube map.
    if (r) r->Globals().SetTexture("_RuzizoEnvMap", nullptr);
    if (engine::Light* light = envLight.Get()) {
        light->color = lightBaseColor;
        light->intensity = lightBaseIntensity;
    }
    // Only a skybox this manager replaced goes back; one it left alone stays as it is.
    if (skyboxMaterial) {
        // If something else has replaced the skybox during the level, that one stays.
        if (r && r->Skybox() == skyboxMaterial) r->SetSkybox(skyboxBaseMaterial);
        skyboxMaterial.reset();
    }
}

void PBRManager::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);

    if (isInTransition) {
        transitionTimer += dt;
        // Clamping makes the last step use exactly f = 1, so the blend lands on its end values
        // whatever the frame time. One second in, f is 1 / 2.5 = 0.4, and a scale going from 1 to
        // 0.5 stands at 0.8.
        if (transitionTimer >= TRANSITION_TIME) {
            transitionTimer = TRANSITION_TIME;
            isInTransition = false;
        }
        const float f = transitionTimer / TRANSITION_TIME;
        shCurrentColorScale = Vec3::LerpUnclamped(shStartTransitionColorScale, shEndTransitionColorScale, f);
        skyboxCurrentColor = Color::LerpUnclamped(skyboxStartTransitionColor, skyboxEndTransitionColor, f);
        lightCurrentColor = Color::LerpUnclamped(lightStartTransitionColor, lightEndTransitionColor, f);
        lightCurrentIntensity =
            engine::Mathf::LerpUnclamped(lightStartTransitionIntensity, lightEndTransitionIntensity, f);
        if (skyboxMaterial && !skyboxColorPropertyName.empty())
            skyboxMaterial->SetColor(skyboxColorPropertyName, skyboxCurrentColor);
        if (engine::Light* light = envLight.Get()) {
            light->color = lightCurrentColor;
            light->intensity = lightCurrentIntensity;
        }
        UploadLight();
        // Set on the final blend frame too, so the end values are still rebuilt and uploaded
        // below.
        lightDirty = true;
    }

    // Rebuilding from the originals, not from last frame's result, keeps the scale and the flash
    // terms from piling up frame after frame. It must come before the flashes are added.
    if (lightDirty)
        for (size_t i = 0; i < shCoeffs.size() && i < shCoeffsOriginal.size(); ++i)
            shCoeffs[i] = Vec3::Scale(shCoeffsOriginal[i], shCurrentColorScale);

    // Hit flashes run on real time: a paused game still fades them out.
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Compacts the list in place: live lights move down over expired ones in their order, and the
    // tail is cut off after the loop.
    size_t kept = 0;
    for (size_t i = 0; i < activeLightSources.size(); ++i) {
        const LightSource& s = activeLightSources[i];
        if (!(now < s.startTime + s.duration)) continue;
        // Lights of other types add nothing here but stay listed until their duration ends.
        if (s.lightType == LightSource::LightType::AMBIENT) {
            const float t = now - s.startTime;
            float weight = 1;
            // With duration 1, fade-in 0.2 and fade-out 0.4, the weight is 0.5 at t = 0.1, 1 at t
            // = 0.5 and 0.5 again at t = 0.8. A fade-in time of 0 skips the first branch, so it is
            // never divided by.
            if (t < s.fadeInTime)
                weight = t / s.fadeInTime;
            else if (t > s.duration - s.fadeOutTime)
                weight = (s.duration - t) / s.fadeOutTime;
            shCoeffs[0] += AmbientTerm(s.color, s.intensity * weight);
        }
        if (kept != i) activeLightSources[kept] = activeLightSources[i];
        ++kept;
    }
    activeLightSources.resize(kept);

    if (lightDirty) {
        UploadSHCoeffs();
        // Cleared only after an upload with no lights left. On the frame the last flash expires,
        // the coefficients are thus rebuilt without it and sent once more.
        if (activeLightSources.empty()) lightDirty = false;
    }
}

// ---------------------------------------------------------------- moods and lights

const PBRManager::ColorModifier* PBRManager::FindModifier(const std::optional<std::string>& name) const {
    if (!name || name->empty()) return nullptr;
    auto it = colorModifierMap.find(*name);
    return it == colorModifierMap.end() ? nullptr : &it->second;
}

void PBRManager::SetColorModifier(const std::optional<std::string>& name) {
    transitionTimer = 0;
    isInTransition = true;
    if (const ColorModifier* m = FindModifier(name)) {
        shEndTransitionColorScale = m->colorScale;
        skyboxEndTransitionColor = m->skyboxColor;
        lightEndTransitionColor = m->lightColor;
        lightEndTransitionIntensity = m->lightIntensity;
    } else {
        shEndTransitionColorScale = Vec3(1, 1, 1);
        skyboxEndTransitionColor = skyboxBaseColor;
        lightEndTransitionColor = lightBaseColor;
        lightEndTransitionIntensity = lightBaseIntensity;
    }
    // The start is what is shown now, not the previous mood's target, so a change in mid-blend
    // does not jump. The current values are kept up to date by UpdateLevel.
    shStartTransitionColorScale = shCurrentColorScale;
    skyboxStartTransitionColor = skyboxCurrentColor;
    lightStartTransitionColor = lightCurrentColor;
    lightStartTransitionIntensity = lightCurrentIntensity;
}

void PBRManager::AddLightSource(const LightSource& source) {
    LightSource s = source;
    // Overwrites whatever start time the caller's light carried; UpdateLevel measures its age on
    // the same clock.
    s.startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
    activeLightSources.push_back(s);
    lightDirty = true;
}

Vec3 PBRManager::AmbientTerm(Color color, float intensity) {
    // The factor 2 * sqrtPi cancels fC0, which the packing applies to this coefficient. White at
    // intensity 1 gives about 11.14 here and reaches the shader as pi.
    return GammaToLinear(Rgb(color)) * (intensity * 2.0f * sqrtPi * kPi);
}

void PBRManager::SetAdditionalAmbientColor(Color color, float intensity) {
    shCoeffs.resize(PBRData::SH_COEFF_COUNT);
    // Computed from the loaded value, not added to the present one, so repeated calls replace each
    // other: red followed by blue leaves only the blue term. The mood's scale is not applied.
    shCoeffs[0] = baseAmbientSHCoeff + AmbientTerm(color, intensity);
    UploadSHCoeffs();
}

// ---------------------------------------------------------------- upload

void PBRManager::FillSHMaterialVectors(const std::vector<Vec3>& c, std::vector<Vec4>& out) {
    out.resize(SH_VECTOR_COUNT);
    // With too few coefficients the vectors keep their contents; only their number is ensured.
    if (c.size() < PBRData::SH_COEFF_COUNT) return;
    for (int ch = 0; ch < 3; ++ch) {
        // One pair of vectors per colour channel: green (ch = 1) fills out[1] and out[4]. The
        // first holds the three L1 terms in the order x, y, z with the constant term in w; the
        // second holds four of the five L2 terms.
        out[static_cast<size_t>(ch)] = {-fC1 * c[3][ch], -fC1 * c[1][ch], fC1 * c[2][ch], fC0 * c[0][ch]};
        out[static_cast<size_t>(3 + ch)] = {fC2 * c[4][ch], -fC2 * c[5][ch], fC3 * c[6][ch], -fC2 * c[7][ch]};
    }
    // The remaining term, L2,2, shares one vector among the three channels.
    out[6] = {fC4 * c[8].x, fC4 * c[8].y, fC4 * c[8].z, 1};
}

void PBRManager::UploadSHCoeffs() {
    // Ensures the full count, without which the packing would return early.
    shCoeffs.resize(PBRData::SH_COEFF_COUNT);
    FillSHMaterialVectors(shCoeffs, shMaterialVectors);
    engine::Renderer* r = SceneRenderer();
    if (!r) return;
    static constexpr const char* names[SH_VECTOR_COUNT] = {"_RuzizoSHAr", "_RuzizoSHAg", "_RuzizoSHAb",
                                                           "_RuzizoSHBr", "_RuzizoSHBg", "_RuzizoSHBb",
                                                           "_RuzizoSHC"};
    for (size_t i = 0; i < SH_VECTOR_COUNT; ++i) r->Globals().SetVector(names[i], shMaterialVectors[i]);
}

void PBRManager::UploadLight() {
    engine::Renderer* r = SceneRenderer();
    if (!r) return;
    // Intensity is multiplied in linear space and the result is turned back to gamma. White at
    // intensity 2 therefore uploads about 1.37 per channel, not 2.
    const Vec3 c = LinearToGamma(GammaToLinear(Rgb(lightCurrentColor)) * lightCurrentIntensity);
    r->Globals().SetVector("_RuzizoLightColor", {c.x, c.y, c.z, 0});
}

// ---------------------------------------------------------------- gamma

float PBRManager::GammaToLinear(float x) {
    // Negative input also takes this straight segment, so pow does not see a negative base.
    // Mid-grey 0.5 becomes about 0.214 by the next line, and the curves meet at 1, where both give
    // 1.
    if (x <= 0.04045f) return x / 12.92f;
    if (x < 1.0f) return std::pow((x + 0.055f) / 1.055f, 2.4f);
    return std::pow(x, 2.2f);
}

float PBRManager::LinearToGamma(float x) {
    // Negative light has no gamma value and becomes 0, so this is not an exact inverse below zero.
    // The exponents further down are 1 / 2.4 and 1 / 2.2.
    if (x <= 0.0f) return 0.0f;
    if (x <= 0.0031308f) return 12.92f * x;
    if (x < 1.0f) return 1.055f * std::pow(x, 0.4166667f) - 0.055f;
    return std::pow(x, 0.45454544f);
}

Vec3 PBRManager::GammaToLinear(Vec3 c) {
    return {GammaToLinear(c.x), GammaToLinear(c.y), GammaToLinear(c.z)};
}
Vec3 PBRManager::LinearToGamma(Vec3 c) {
    return {LinearToGamma(c.x), LinearToGamma(c.y), LinearToGamma(c.z)};
}
Color PBRManager::GammaToLinear(Color c) {
    return {GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a};
}
Color PBRManager::LinearToGamma(Color c) {
    return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a};
}

}  // namespace DriveGame
