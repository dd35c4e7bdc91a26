// The level lighting: what it uploads as shader globals, its colour moods on the level's
// frame time, its hit flashes on real time, the section colour added to the ambient term,
// the skybox it tints and what its end puts back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "gameplay/drive/ColorModifierReceiver.h"
#include "gameplay/drive/lighting/LightingRig.h"
#include "gameplay/drive/lighting/PBRAmbientColorAdder.h"

namespace {

using DriveGame::LightSource;
using DriveGame::PBRManager;
using engine::Color;
using engine::Vec3;
using engine::Vec4;
using lightingtest::Coeff;
using lightingtest::Json;
using lightingtest::kC0;
using lightingtest::kPi;
using lightingtest::LightingRig;

// The tolerance is absolute and applies to each component alone, so a caller comparing larger
// values, or values that went through the gamma curves, passes a wider one.
void ExpectVec4Near(Vec4 got, Vec4 want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
    EXPECT_NEAR(got.w, want.w, tol);
}

// Alpha is left out of the comparison; a test that cares about it has to check it separately.
void ExpectColorNear(Color got, Color want, float tol = 1e-5f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

TEST(PBRManagerGammaTest, TheCurvesMeetAtOneAndUseThePlainPowerAboveIt) {
    struct Case {
        float x, toLinear, toGamma;
    };
    // The two directions switch at different points: 0.04 is still below the 0.04045 where the
    // sRGB curve starts, so it becomes 0.04 / 12.92 = 0.003096, yet as a linear value it is above
    // 0.0031308 and already takes the curve to 0.2209.
    const Case cases[] = {
        {-0.5f, -0.03869969f, 0},           // below zero: the linear segment, and nothing back
        {0, 0, 0},                          //
        {0.002f, 0.0001547988f, 0.02584f},  // the linear segments
        {0.04f, 0.003095975f, 0.2209163f},  // linear to linear, curve to gamma
        {0.5f, 0.2140411f, 0.735357f},      // the curves
        {1, 1, 1},                          // both meet at one
        {2, 4.594793f, 1.370351f},          // the plain powers 2.2 and 1 / 2.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The tolerance grows with the expected value, because float error does: 1e-5 near zero,
        // but about 5.6e-5 for 4.594793.
        EXPECT_NEAR(PBRManager::GammaToLinear(c.x), c.toLinear, 1e-5f * (1 + c.toLinear));
        EXPECT_NEAR(PBRManager::LinearToGamma(c.x), c.toGamma, 1e-5f * (1 + c.toGamma));
    }
    // Per channel; a colour keeps its alpha.
    const Color c = PBRManager::GammaToLinear(Color(0.5f, 1, 2, 0.25f));
    ExpectColorNear(c, Color(0.2140411f, 1, 4.594793f));
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    const Vec3 v = PBRManager::LinearToGamma(Vec3(0.002f, 0.5f, 2));
    EXPECT_NEAR(v.x, 0.02584f, 1e-5f);
    EXPECT_NEAR(v.y, 0.735357f, 1e-5f);
    EXPECT_NEAR(v.z, 1.370351f, 1e-5f);
}

// The ambient light that packed coefficients give a surface facing n, as the Lit shader sums it.
Vec3 ShadeSH(const std::vector<Vec4>& v, Vec3 n) {
    // Vectors 0 to 2 hold the linear and constant terms of red, green and blue, 3 to 5 the
    // quadratic ones, and 6 the last term of all three channels. n must have unit length. For n =
    // (0, 1, 0), red is v[0].y + v[0].w - v[3].z - v[6].x; for (0, -1, 0) only the sign of v[0].y
    // changes.
    auto dot4 = [](Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; };
    const Vec4 n4{n.x, n.y, n.z, 1}, b{n.x * n.y, n.y * n.z, 3 * n.z * n.z - 1, n.z * n.x};
    const float c = n.x * n.x - n.y * n.y;
    return {dot4(v[0], n4) + dot4(v[3], b) + v[6].x * c, dot4(v[1], n4) + dot4(v[4], b) + v[6].y * c,
            dot4(v[2], n4) + dot4(v[5], b) + v[6].z * c};
}

TEST(PBRDataTest, EveryShippedSkyLightsFromAboveMoreThanFromTheGround) {
    // Each demo level's lighting, baked from its own sky; the city's night is a cool blue.
    struct Case {
        const char* data;
        bool blue;
    } cases[] = {{"DriveGame/Lighting/NightCity", true},
                 {"DriveGame/Lighting/SunsetHills", false},
                 {"DriveGame/Lighting/AuroraPeaks", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.data);
        // This loads the real assets by name without the rig, so it depends on the assets root in
        // force when the test runs.
        auto sky = engine::Resources::Load<DriveGame::PBRData>(k.data);
        ASSERT_TRUE(sky);
        ASSERT_TRUE(sky->environmentMap);
        EXPECT_EQ(sky->environmentMap->Kind(), engine::TextureKind::Cube);
        EXPECT_EQ(sky->environmentMap->Width(), 512);
        std::vector<Vec4> packed;
        PBRManager::FillSHMaterialVectors(sky->shCoeffs, packed);
        const Vec3 up = ShadeSH(packed, {0, 1, 0}), down = ShadeSH(packed, {0, -1, 0});
        if (k.blue) {
            EXPECT_GT(up.z, up.x);
            EXPECT_GT(up.z, up.y);
        }
        for (int c = 0; c < 3; ++c) {
            // Up and down differ by twice the y of the channel's linear vector, so this holds just
            // when that y is positive, which the packing gives for a negative coefficient 1.
            EXPECT_GT(up[c], down[c]) << c;
            // A negative sum would take light away from surfaces that face the ground.
            EXPECT_GE(down[c], 0) << c;
        }
    }
}

TEST(PBRDataTest, MalformedDataIsRefusedWithTheReason) {
    engine::Log::SetStderr(false);
    const std::string oldRoot = engine::Resources::AssetsRoot();
    // The process id keeps test processes that run side by side out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("dg_pbrdata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources");
    engine::Resources::SetAssetsRoot(root.string());
    // A real image, so that the reference in "FlatMap" resolves and loading gets as far as the
    // check of the texture's kind.
    engine::Image(2, 2).SavePng((root / "Resources" / "Flat.png").string());
    // Nine zero triples are a valid set, which leaves "FlatMap" and "Typo" with one mistake each
    // and lets "Good" load.
    const std::string nine = "[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"Eight", R"({"shCoeffs": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]})",
         "8 coefficients"},
        {"FlatMap", R"({"environmentMap": {"asset": "Flat"}, "shCoeffs": )" + nine + "}", "not a cube map"},
        {"Typo", R"({"shCoefs": )" + nine + "}", "unknown field"},
        {"Good", R"({"shCoeffs": )" + nine + "}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Load reads it.
        std::ofstream(root / "Resources" / (std::string(c.name) + ".json")) << c.text;
        // A new capture for each case keeps the reason logged for an earlier one from satisfying
        // the checks.
        engine::LogCapture log;
        auto d = engine::Resources::Load<DriveGame::PBRData>(c.name);
        if (c.reason) {
            EXPECT_FALSE(d);
            EXPECT_TRUE(log.Contains(c.reason));
            EXPECT_TRUE(log.Contains(c.name));
        } else {
            EXPECT_TRUE(d);
        }
    }
    // The cache goes before the old root returns, so that nothing read from the temporary
    // directory is served to a later test. The checks in the loop are non-fatal, so this clean-up
    // is reached even when one of them fails.
    engine::Resources::ClearCache();
    engine::Resources::SetAssetsRoot(oldRoot);
    std::filesystem::remove_all(root);
    engine::Log::SetStderr(true);
}

TEST_F(LightingRig, BeginUploadsThePackedCoefficientsTheLightAndTheEnvironmentMap) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    m->BeginLevel();
    using lightingtest::kC1, lightingtest::kC2, lightingtest::kC3, lightingtest::kC4;
    Vec3 c[9];
    for (int i = 0; i < 9; ++i) c[i] = Coeff(i);
    struct Case {
        const char* global;
        Vec4 want;
    };
    // The first three vectors take coefficients 3, 1 and 2 in x, y and z, the first two negated,
    // and coefficient 0 in w. For red, x is -0.3257350 * 0.25 = -0.0814338 and w is 0.2820948 *
    // 0.1 = 0.0282095. Coefficient 6 adds nothing to w, because the shader's 3z² - 1 already
    // contains its constant part. In the light colour, 0.5 becomes 0.2140 in linear light, 0.4281
    // at intensity 2 and 0.6858 back in gamma.
    const Case cases[] = {
        {"_RuzizoSHAr", {-kC1 * c[3].x, -kC1 * c[1].x, kC1 * c[2].x, kC0 * c[0].x}},
        {"_RuzizoSHAg", {-kC1 * c[3].y, -kC1 * c[1].y, kC1 * c[2].y, kC0 * c[0].y}},
        {"_RuzizoSHAb", {-kC1 * c[3].z, -kC1 * c[1].z, kC1 * c[2].z, kC0 * c[0].z}},
        {"_RuzizoSHBr", {kC2 * c[4].x, -kC2 * c[5].x, kC3 * c[6].x, -kC2 * c[7].x}},
        {"_RuzizoSHBg", {kC2 * c[4].y, -kC2 * c[5].y, kC3 * c[6].y, -kC2 * c[7].y}},
        {"_RuzizoSHBb", {kC2 * c[4].z, -kC2 * c[5].z, kC3 * c[6].z, -kC2 * c[7].z}},
        {"_RuzizoSHC", {kC4 * c[8].x, kC4 * c[8].y, kC4 * c[8].z, 1}},
        // The sun points straight down, so its light comes from straight above.
        {"_RuzizoLightPos", {0, 1, 0, 0}},
        // (0.8, 0.5, 0.02) at intensity 2, in linear light, back to gamma: above one, below
        // one, and on the linear segment.
        {"_RuzizoLightColor", {1.089549f, 0.6858361f, 0.04f, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.global);
        // A global that was not uploaded stops the test here instead of being compared as if it
        // had a value.
        ASSERT_TRUE(renderer.Globals().Has(k.global));
        ExpectVec4Near(G(k.global), k.want);
    }
    // The pointers are compared, so the upload has to be the data's own texture and not an equal
    // one.
    EXPECT_EQ(renderer.Globals().GetTexture("_RuzizoEnvMap"), data->environmentMap);
}

// The blend state read back from what the manager uploads and sets.
struct Mood {
    Vec3 scale;  // of the SH coefficients, from L0,0 of each channel
    Color light;
    float intensity;
};

// Reads a blend from both places it shows, the uploaded globals and the scene's light, and
// compares it with a mood worked out by the test.
class PBRManagerMoodTest : public LightingRig {
protected:
    Mood Now() const {
        const engine::Light* sun = Sun();
        // Coefficient 0 is (0.1, 0.3, 0.6), so no division is by zero, and dividing by its packed
        // value leaves the scale: under "night" red's w is 0.0141047, which gives 0.5. This holds
        // only while no flash or added colour is in w.
        return {{G("_RuzizoSHAr").w / (kC0 * Coeff(0).x), G("_RuzizoSHAg").w / (kC0 * Coeff(0).y),
                 G("_RuzizoSHAb").w / (kC0 * Coeff(0).z)},
                sun->color,
                sun->intensity};
    }
    void ExpectMood(const Mood& want) const {
        const Mood got = Now();
        EXPECT_NEAR(got.scale.x, want.scale.x, 1e-4f);
        EXPECT_NEAR(got.scale.y, want.scale.y, 1e-4f);
        EXPECT_NEAR(got.scale.z, want.scale.z, 1e-4f);
        ExpectColorNear(got.light, want.light, 1e-5f);
        EXPECT_NEAR(got.intensity, want.intensity, 1e-5f);
        // The uploaded colour is derived again from the expected mood, with intensity multiplied
        // in linear light, so the global and the Light component have to agree on the same blend.
        const Vec3 lc = PBRManager::LinearToGamma(
            PBRManager::GammaToLinear(Vec3(want.light.r, want.light.g, want.light.b)) * want.intensity);
        ExpectVec4Near(G("_RuzizoLightColor"), {lc.x, lc.y, lc.z, 0}, 1e-4f);
    }
    // Colours blend as authored, without conversion to linear light. Halfway from the base to
    // "night" is scale (0.75, 0.625, 1.5), colour (0.5, 0.4, 0.51) and intensity 1.25.
    static Mood Lerp(const Mood& a, const Mood& b, float f) {
        return {Vec3::LerpUnclamped(a.scale, b.scale, f), Color::LerpUnclamped(a.light, b.light, f),
                a.intensity + (b.intensity - a.intensity) * f};
    }
    const Mood base{{1, 1, 1}, lightingtest::kSunColor, lightingtest::kSunIntensity};
    const Mood night{lightingtest::kNightScale, lightingtest::kNightLight, lightingtest::kNightIntensity};
};

TEST_F(PBRManagerMoodTest, AMoodBlendsInOverTwoAndAHalfSecondsAndEachWayBackToTheBase) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    m->BeginLevel();
    // Three requests that all lead to the base: no name at all, and two names that match no
    // modifier.
    const std::optional<std::string> backs[] = {std::nullopt, std::string(), std::string("no such mood")};
    // The passes share one manager, so each has to end exactly at the base, where the next one
    // starts.
    for (const auto& back : backs) {
        SCOPED_TRACE(back ? "\"" + *back + "\"" : "reset_color");
        m->SetColorModifier(std::string("night"));
        // Only the time passed in drives the blend, the clock stands still: 1.25 of 2.5 seconds is
        // a factor of 0.5.
        m->UpdateLevel(1.25f);
        ExpectMood(Lerp(base, night, 0.5f));
        m->UpdateLevel(1.25f);
        ExpectMood(night);
        EXPECT_FALSE(m->IsInTransition());
        m->UpdateLevel(1.0f);  // held at the end
        ExpectMood(night);

        m->SetColorModifier(back);
        m->UpdateLevel(1.25f);
        ExpectMood(Lerp(night, base, 0.5f));
        // This runs past the end, 2.55 of 2.5 seconds. Without a stop at 1 the factor would be
        // 1.02 and red's scale 1.01, well outside the tolerance.
        m->UpdateLevel(1.3f);
        ExpectMood(base);
    }
}

TEST_F(PBRManagerMoodTest, AMoodStartedDuringABlendBlendsOnFromWhereTheOldOneStood) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    m->BeginLevel();
    m->SetColorModifier(std::string("night"));
    m->UpdateLevel(1.25f);
    const Mood halfway = Lerp(base, night, 0.5f);
    m->SetColorModifier(std::nullopt);
    m->UpdateLevel(1.25f);
    // The second blend starts at the halfway mood and takes its own full 2.5 seconds, so after
    // 1.25 red's scale is 0.875, midway from 0.75 to 1. A start from the complete "night" would
    // give 0.75.
    ExpectMood(Lerp(halfway, base, 0.5f));
    m->UpdateLevel(1.25f);
    ExpectMood(base);
}

TEST_F(PBRManagerMoodTest, TwoModifiersOfOneNameAreATemplateErrorAndTheFirstIsKept) {
    // The capture has to exist before Load, since the error is logged while the scene loads.
    engine::LogCapture log;
    // A merge patch replaces an array as a whole, so these two entries are the manager's entire
    // list and "dusk" is gone.
    PBRManager* m = Load({{"colorModifiers",
                           {ModifierJson("night", lightingtest::kNightScale, lightingtest::kNightLight,
                                         lightingtest::kNightIntensity, lightingtest::kNightSky),
                            ModifierJson("night", {3, 3, 3}, Color::White(), 3, Color::White())}}});
    ASSERT_TRUE(m);
    EXPECT_TRUE(log.Contains("Lighting"));
    EXPECT_TRUE(log.Contains("\"night\""));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    m->BeginLevel();
    m->SetColorModifier(std::string("night"));
    m->UpdateLevel(2.5f);
    // The second entry would show as a scale and intensity of 3.
    ExpectMood(night);
}

TEST_F(PBRManagerMoodTest, EndPutsTheLightBackAndClearsTheEnvironmentMap) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    m->BeginLevel();
    m->SetColorModifier(std::string("night"));
    m->UpdateLevel(2.5f);
    ASSERT_TRUE(renderer.Globals().GetTexture("_RuzizoEnvMap"));
    // The level ends at the full "night", with the light at (0.2, 0.3, 1) and intensity 0.5, so
    // the values checked next can't be left over from the start.
    m->EndLevel();
    EXPECT_EQ(Sun()->color, lightingtest::kSunColor);
    EXPECT_FLOAT_EQ(Sun()->intensity, lightingtest::kSunIntensity);
    EXPECT_FALSE(renderer.Globals().GetTexture("_RuzizoEnvMap"));
}

// Measures what is added on top of the ambient term, which works only while the mood's scale is
// one, because the unscaled coefficient 0 is subtracted.
class PBRManagerFlashTest : public LightingRig {
protected:
    // What the flashes (or the added colour) add to L0,0 of each channel, as uploaded: the
    // packing's fC0 and the flash's 2 sqrt(pi) cancel, leaving pi x linear colour x intensity.
    Vec3 Added() const {
        // A white light of intensity 1 raises each w by pi, for example red's from 0.0282 to
        // 3.1698, and so reads as 1 here.
        return Vec3(G("_RuzizoSHAr").w - kC0 * Coeff(0).x, G("_RuzizoSHAg").w - kC0 * Coeff(0).y,
                    G("_RuzizoSHAb").w - kC0 * Coeff(0).z) /
               kPi;
    }
    static LightSource Flash(Color color, float intensity, float duration, float fadeIn, float fadeOut,
                             LightSource::LightType type = LightSource::LightType::AMBIENT) {
        LightSource s;
        s.color = color;
        s.intensity = intensity;
        s.lightType = type;
        s.duration = duration;
        s.fadeInTime = fadeIn;
        s.fadeOutTime = fadeOut;
        s.startTime = 123;  // replaced by the moment it is taken
        return s;
    }
    void ExpectAdded(Vec3 want) const {
        const Vec3 got = Added();
        EXPECT_NEAR(got.x, want.x, 2e-4f);
        EXPECT_NEAR(got.y, want.y, 2e-4f);
        EXPECT_NEAR(got.z, want.z, 2e-4f);
    }
};

TEST_F(PBRManagerFlashTest, AFlashRampsUpHoldsRampsDownAndGoesOnRealTime) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    // Moving off zero first makes the moment the flash is taken, 10, differ from both the clock's
    // start and the 123 set in Flash.
    At(10);
    m->BeginLevel();
    m->AddLightSource(Flash({0.5f, 1, 0.02f, 1}, 2, 1, 0.1f, 0.3f));
    // The colour is made linear before the intensity applies, giving about (0.4281, 2, 0.0031).
    const Vec3 full = PBRManager::GammaToLinear(Vec3(0.5f, 1, 0.02f)) * 2;
    struct Case {
        double time;
        float weight;
    };
    // The flash lives from 10 to 11. It rises over the first 0.1 s, so 10.05 gives 0.05 / 0.1 =
    // 0.5, and falls over the last 0.3 s, from 10.7 on: 10.85 gives 0.15 / 0.3 = 0.5 and 10.97
    // gives 0.03 / 0.3 = 0.1. The times have to ascend, as one flash is followed through all of
    // them.
    const Case cases[] = {{10.0, 0}, {10.05, 0.5f}, {10.1, 1},     {10.4, 1},
                          {10.7, 1}, {10.85, 0.5f}, {10.97, 0.1f}, {11.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        At(c.time);
        m->UpdateLevel(0);  // the game paused: the flash goes on regardless
        ExpectAdded(full * c.weight);
    }
    EXPECT_EQ(m->GetActiveLightSourceCount(), 0u);
    EXPECT_FALSE(m->IsLightDirty());
}

TEST_F(PBRManagerFlashTest, OverlappingFlashesAddUpAndALightOfNoTypeAddsNothing) {
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    At(10);
    m->BeginLevel();
    // With both fades zero a flash has full weight for its whole life. This one runs from 10 to
    // 11, the next from 10.5 to 11.5, and the light of no type from 10.5 to 15.5.
    m->AddLightSource(Flash({1, 0.5f, 0, 1}, 1, 1, 0, 0));
    At(10.5);
    m->AddLightSource(Flash({1, 0, 1, 1}, 1, 1, 0, 0));
    m->AddLightSource(Flash({1, 1, 1, 1}, 5, 5, 0, 0, LightSource::LightType::NONE));
    const float half = PBRManager::GammaToLinear(0.5f);
    At(10.7);
    m->UpdateLevel(0.01f);
    // Both flashes are on: red is 1 + 1, green comes from the first alone (0.2140) and blue from
    // the second. The light of no type would have added 5 to each channel.
    ExpectAdded({2, half, 1});
    At(11.2);
    m->UpdateLevel(0.01f);
    ExpectAdded({1, 0, 1});
    At(11.6);
    m->UpdateLevel(0.01f);
    ExpectAdded({0, 0, 0});
    EXPECT_EQ(m->GetActiveLightSourceCount(), 1u);  // the light of no type, until its 5 s are up
    At(15.6);
    m->UpdateLevel(0.01f);
    EXPECT_EQ(m->GetActiveLightSourceCount(), 0u);
}

TEST_F(PBRManagerFlashTest, AnAdditionalAmbientColourLastsUntilTheCoefficientsAreRebuilt) {
    struct Case {
        const char* name;
        bool flash;  // else a mood blend
    };
    for (const Case& c : {Case{"a flash", true}, Case{"a mood blend", false}}) {
        SCOPED_TRACE(c.name);
        PBRManager* m = Load();
        ASSERT_TRUE(m);
        At(10);
        m->BeginLevel();
        // Taken before the colour is added, for the comparison of the linear terms below.
        const Vec4 l1 = G("_RuzizoSHAr");
        m->SetAdditionalAmbientColor({0.5f, 1, 0.02f, 1}, 0.5f);
        const Vec3 extra = PBRManager::GammaToLinear(Vec3(0.5f, 1, 0.02f)) * 0.5f;
        ExpectAdded(extra);
        // With no flash and no blend running, these updates don't rebuild the coefficients, so the
        // added colour is neither lost nor added again.
        for (int i = 0; i < 3; ++i) m->UpdateLevel(0.1f);
        ExpectAdded(extra);
        // Only L0,0 carries it.
        EXPECT_FLOAT_EQ(G("_RuzizoSHAr").x, l1.x);
        EXPECT_FLOAT_EQ(G("_RuzizoSHAr").y, l1.y);

        // Either branch forces a rebuild from the base coefficients, and that drops the added
        // colour.
        if (c.flash)
            m->AddLightSource(Flash({1, 1, 1, 1}, 1, 0.5f, 0, 0));
        else
            m->SetColorModifier(std::nullopt);  // to the base: the scale stays one
        At(10.1);
        m->UpdateLevel(0.1f);
        // The flash is at full weight and reads exactly 1 per channel; had the added colour
        // survived, green would be 1.5. The blend to the base leaves nothing at all.
        ExpectAdded(c.flash ? Vec3(1, 1, 1) : Vec3());
        At(11);
        // By now the flash, which ended at 10.5, is over, and 2.5 more seconds complete the blend.
        m->UpdateLevel(2.5f);
        ExpectAdded({0, 0, 0});
        // Removes this pass's sun and manager, so that the next pass has only its own.
        Unload(m);
    }
}

TEST_F(LightingRig, TheSkyboxIsTintedOnACopyOnlyWhenAPropertyIsNamed) {
    // Not plain white, so a blend that started from a default tint instead of the material's own
    // would be noticed.
    const Color ownTint{1, 0.9f, 0.8f, 1};
    struct Case {
        const char* property;
        bool sceneHasSky;
        bool copied;
    };
    const Case cases[] = {{"_Tint", true, true}, {"", true, false}, {"_Tint", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.property + (c.sceneHasSky ? "\"" : "\", no sky"));
        std::shared_ptr<engine::Material> sky;
        if (c.sceneHasSky) {
            sky = std::make_shared<engine::Material>(engine::Shader::Find("Skybox"), "sky");
            sky->SetColor("_Tint", ownTint);
        }
        // The sky has to be in the renderer before the level begins, since the manager works from
        // the skybox it finds there.
        renderer.SetSkybox(sky);
        PBRManager* m = Load({{"skyboxColorPropertyName", c.property}});
        ASSERT_TRUE(m);
        m->BeginLevel();
        m->SetColorModifier(std::string("night"));
        m->UpdateLevel(1.25f);
        if (c.copied) {
            // A different pointer means the tint goes to a copy and the scene's material stays as
            // it was.
            ASSERT_NE(renderer.Skybox(), sky);
            // Halfway from (1, 0.9, 0.8) to (0.1, 0.2, 0.6) is (0.55, 0.55, 0.7).
            ExpectColorNear(renderer.Skybox()->GetColor("_Tint"),
                            Color::LerpUnclamped(ownTint, lightingtest::kNightSky, 0.5f));
            m->UpdateLevel(1.25f);
            ExpectColorNear(renderer.Skybox()->GetColor("_Tint"), lightingtest::kNightSky);
            m->SetColorModifier(std::nullopt);
            m->UpdateLevel(2.5f);
            ExpectColorNear(renderer.Skybox()->GetColor("_Tint"), ownTint);
        } else {
            // Completes the same 2.5 seconds, so the renderer is checked with the mood fully in.
            m->UpdateLevel(1.25f);
            EXPECT_EQ(renderer.Skybox(), sky);
        }
        if (sky) ExpectColorNear(sky->GetColor("_Tint"), ownTint);
        m->EndLevel();
        // Either the scene's own material is back in place of the copy, or there was no sky and
        // there still is none.
        EXPECT_EQ(renderer.Skybox(), sky);
        Unload(m);
    }
}

TEST_F(LightingRig, TheInstanceIsTheLatestManagerUntilItIsDestroyed) {
    PBRManager* first = Load();
    ASSERT_TRUE(first);
    EXPECT_EQ(PBRManager::Instance(), first);
    // Both receiver interfaces lead to the same manager, so code that knows only an interface
    // reaches the current lighting.
    EXPECT_EQ(DriveGame::LightSourceReceiver::Instance(), first);
    EXPECT_EQ(DriveGame::ColorModifierReceiver::Instance(), first);
    PBRManager* second = Load(Json::object(), "Garage");
    ASSERT_TRUE(second);
    EXPECT_EQ(PBRManager::Instance(), second);

    // The older manager goes while the newer one holds the instance; its destruction must not
    // clear what is no longer its own.
    engine::Object::Destroy(first->gameObject());
    world->Tick();
    EXPECT_EQ(PBRManager::Instance(), second);
    EXPECT_EQ(DriveGame::LightSourceReceiver::Instance(), second);

    engine::Object::Destroy(second->gameObject());
    EXPECT_EQ(PBRManager::Instance(), nullptr);  // from the moment it is marked
    world->Tick();
    EXPECT_EQ(PBRManager::Instance(), nullptr);
    EXPECT_EQ(DriveGame::LightSourceReceiver::Instance(), nullptr);
    EXPECT_EQ(DriveGame::ColorModifierReceiver::Instance(), nullptr);
}

TEST_F(PBRManagerFlashTest, TheAdderHandsTheSectionColourToTheManagerAtBeginAndWhileItBlends) {
    // The manager lives in another scene, so the reference is null in the JSON and is set by hand
    // once both are loaded.
    Json scene = {{"objects",
                   {{{"name", "Adder"},
                     {"components",
                      {{{"type", "PBRAmbientColorAdder"},
                        {"colors", {{1, 0, 0, 1}, {0, 0, 1, 1}}},
                        {"colorIntensity", 0.5},
                        {"colorTransitionTime", 2},
                        {"pbrManager", nullptr}}}}}}}};
    PBRManager* m = Load();
    ASSERT_TRUE(m);
    ASSERT_TRUE(world->LoadSceneFromText(scene.dump(), "Adder"));
    auto* adder = world->FindObjectOfType<PBRAmbientColorAdder>();
    ASSERT_TRUE(adder);
    adder->pbrManager = engine::Ref<PBRManager>(m);
    // The manager begins first: it uploads the base coefficients, and the adder's colour goes on
    // top of them.
    m->BeginLevel();
    adder->BeginLevel();
    ExpectAdded({0.5f, 0, 0});
    adder->SetMode(1);
    adder->UpdateLevel(1);
    // After 1 of 2 seconds the section colours are blended as authored, to (0.5, 0, 0.5), and only
    // then made linear: 0.2140 * 0.5 = 0.1070. Blending in linear light would give 0.25.
    ExpectAdded(PBRManager::GammaToLinear(Vec3(0.5f, 0, 0.5f)) * 0.5f);
    adder->UpdateLevel(1);
    ExpectAdded({0, 0, 0.5f});
    m->UpdateLevel(0.1f);  // nothing rebuilt the coefficients: the colour stays
    ExpectAdded({0, 0, 0.5f});
}

}  // namespace
