#pragma once
// The level's lighting. The game's shaders do not use the engine's ambient light: they read
// the nine spherical-harmonic (SH) ambient coefficients of a PBRData asset, packed into the
// seven globals "_RuzizoSHAr" ... "_RuzizoSHC", its environment cube map "_RuzizoEnvMap",
// and the environment light's direction and colour ("_RuzizoLightPos",
// "_RuzizoLightColor"). This manager computes and uploads them.
//
// Colour moods. The beatmap's "set_color" (a modifier's name) and "reset_color" events
// (forwarded by the driving level) blend the SH scale, the skybox tint and the light over
// TRANSITION_TIME seconds of the level's frame time, so they pause with the game. A name
// that is empty or unknown blends back to the values taken at the level's begin. A new mood
// started during a blend blends on from where the old one stood.
//
// Hit flashes. Targets hand over short ambient lights; each adds to the L0,0 coefficient for
// its duration in real time, fading in and out.
//
// The scene's skybox is the renderer's. When skyboxColorPropertyName is set, the level gets
// its own copy of it to tint, and the original is put back at the level's end; when it is
// empty (or the scene has no skybox) the skybox is left alone.
//
// One live instance: the most recently created manager, until it is destroyed.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "gameplay/drive/ColorModifierReceiver.h"
#include "gameplay/drive/lighting/PBRData.h"
#include "gameplay/drive/targets/LightSource.h"
#include "gameplay/drive/targets/LightSourceReceiver.h"
#include "gameplay/music/LevelItem.h"

namespace engine {
class Renderer;
}

namespace DriveGame {

class DriveLevel;

class PBRManager : public Music::LevelItem, public ColorModifierReceiver, public LightSourceReceiver {
    DG_COMPONENT("DriveGame.PBRManager")
public:
    // A named colour mood.
    struct ColorModifier {
        engine::Vec3 colorScale{1, 1, 1};  // per-channel factor on every SH coefficient
        engine::Color lightColor = engine::Color::White();
        float lightIntensity = 1;
        engine::Color skyboxColor = engine::Color::White();
        std::string name;  // the parameter of "set_color"

        template <class V>
        void Fields(V& v) {
            v("colorScale", colorScale);
            v("lightColor", lightColor);
            v("lightIntensity", lightIntensity);
            v("skyboxColor", skyboxColor);
            v("name", name);
        }
    };

    static constexpr float TRANSITION_TIME = 2.5f;  // seconds of a colour mood's blend

    static constexpr float sqrtPi = 1.7724539f;
    static constexpr float sqrt3 = 1.7320508f;
    static constexpr float sqrt5 = 2.236068f;
    static constexpr float sqrt15 = 3.8729835f;
    static constexpr float fC0 = 1.0f / (2.0f * sqrtPi);
    static constexpr float fC1 = sqrt3 / (3.0f * sqrtPi);
    static constexpr float fC2 = sqrt15 / (8.0f * sqrtPi);
    static constexpr float fC3 = sqrt5 / (16.0f * sqrtPi);
    static constexpr float fC4 = sqrt15 / (16.0f * sqrtPi);

    static constexpr size_t SH_VECTOR_COUNT = 7;

    // Settings.
    std::vector<ColorModifier> colorModifiers;
    std::shared_ptr<PBRData> data;
    engine::Ref<engine::Light> envLight;  // the scene's directional light
    std::string skyboxColorPropertyName = "_Tint";

    template <class V>
    void Fields(V& v) {
        v("colorModifiers", colorModifiers);
        v("data", data);
        v("envLight", envLight);
        v("skyboxColorPropertyName", skyboxColorPropertyName);
    }

    // The live manager, or null.
    static PBRManager* Instance() { return instance.Get(); }

    // Creation: becomes the instance, takes the loaded coefficients and indexes the moods.
    void Awake() override;
    void OnDestroy() override;

    // Takes the scene's skybox and light as the base mood, then Setup(). Outside a level (the
    // garage, the level selection's car set) the owner calls it itself.
    void BeginLevel() override;
    // Clears the environment map, puts the light's base colour and intensity back and the
    // scene's own skybox.
    void EndLevel() override;
    // The mood blend, the coefficient rebuild, the hit flashes and the upload, in that order.
    void UpdateLevel(float dt) override;

    // Uploads the loaded coefficients, the light's direction and colour and the environment map.
    void Setup();
    void UploadSHCoeffs();
    void UploadLight();
    // Starts a TRANSITION_TIME blend toward the named mood; none, empty or unknown: the base.
    void SetColorModifier(const std::optional<std::string>& name) override;
    // Takes the light from now on (real time since start-up).
    void AddLightSource(const LightSource& source) override;
    // L0,0 becomes the loaded one plus the colour, uploaded at once. It lasts until the
    // coefficients are rebuilt from the loaded ones (a mood blend, a hit flash).
    void SetAdditionalAmbientColor(engine::Color color, float intensity);

    // The sRGB transfer curve, extended past 1 with the plain 2.2 power (and its inverse).
    static float GammaToLinear(float x);
    static float LinearToGamma(float x);
    static engine::Vec3 GammaToLinear(engine::Vec3 c);
    static engine::Vec3 LinearToGamma(engine::Vec3 c);
    // Per channel on r, g, b; alpha is kept.
    static engine::Color GammaToLinear(engine::Color c);
    static engine::Color LinearToGamma(engine::Color c);

    // The seven packed vectors of the nine coefficients, in the order of the SH globals.
    static void FillSHMaterialVectors(const std::vector<engine::Vec3>& coeffs,
                                      std::vector<engine::Vec4>& out);

    bool IsInTransition() const { return isInTransition; }
    // Set while coefficients must be rebuilt and uploaded each frame (a blend or a flash runs).
    bool IsLightDirty() const { return lightDirty; }
    size_t GetActiveLightSourceCount() const { return activeLightSources.size(); }

private:
    static engine::Renderer* SceneRenderer();
    const ColorModifier* FindModifier(const std::optional<std::string>& name) const;
    // The L0,0 term of a colour at an intensity, as an ambient light adds it.
    static engine::Vec3 AmbientTerm(engine::Color color, float intensity);

    static inline engine::Ref<PBRManager> instance;

    std::map<std::string, ColorModifier> colorModifierMap;
    engine::Ref<DriveLevel> driveLevel;
    std::vector<engine::Vec4> shMaterialVectors;
    std::vector<engine::Vec3> shCoeffs;
    std::vector<engine::Vec3> shCoeffsOriginal;
    engine::Vec3 baseAmbientSHCoeff;
    bool lightDirty = false;
    std::vector<LightSource> activeLightSources;
    std::shared_ptr<engine::Material> skyboxMaterial;      // the level's tinted copy
    std::shared_ptr<engine::Material> skyboxBaseMaterial;  // the scene's own

    engine::Vec3 shCurrentColorScale{1, 1, 1};
    engine::Vec3 shStartTransitionColorScale{1, 1, 1};
    engine::Vec3 shEndTransitionColorScale{1, 1, 1};
    engine::Color skyboxBaseColor = engine::Color::White();
    engine::Color skyboxCurrentColor = engine::Color::White();
    engine::Color skyboxStartTransitionColor = engine::Color::White();
    engine::Color skyboxEndTransitionColor = engine::Color::White();
    engine::Color lightBaseColor = engine::Color::White();
    engine::Color lightCurrentColor = engine::Color::White();
    engine::Color lightStartTransitionColor = engine::Color::White();
    engine::Color lightEndTransitionColor = engine::Color::White();
    float lightBaseIntensity = 1;
    float lightCurrentIntensity = 1;
    float lightStartTransitionIntensity = 1;
    float lightEndTransitionIntensity = 1;
    bool isInTransition = false;
    float transitionTimer = 0;
};

}  // namespace DriveGame
