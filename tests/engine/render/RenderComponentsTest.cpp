// The scene side: cameras, mesh renderers, particle effects, lights and the render
// walk, on the null renderer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WillRenderObject.h"

namespace engine {
namespace {

// A floor that renders a reflection camera, with inverted culling, whenever another
// camera is about to draw it.
class TestMirror : public Component, public WillRenderObject {
    DG_COMPONENT("TestMirror")
public:
    Ref<Camera> reflection;
    // Records who asked, in order. The pointers are used for comparison and own nothing.
    std::vector<Camera*> askedBy;
    bool reflectionSeesItself = false;  // skips its own guard, to test the engine's
    // Only the reflection camera is exposed to scene files; reflectionSeesItself has to be set
    // from code.
    template <class V>
    void Fields(V& v) {
        v("reflection", reflection);
    }
    void OnWillRenderObject(Camera& cam) override {
        // Noted before the guard below, so calls that return early are counted too.
        askedBy.push_back(&cam);
        Camera* r = reflection.Get();
        // Without a camera there is nothing to render, and rendering the reflection from within
        // its own draw would call this method again.
        if (!r || (&cam == r && !reflectionSeesItself)) return;
        // Needs a live RenderSystem, which the fixture provides.
        Renderer& ren = RenderSystem::Get()->renderer();
        ren.SetInvertCulling(true);
        r->Render();
        // Switched off before returning, because the camera that asked goes on to draw with the
        // same renderer.
        ren.SetInvertCulling(false);
    }
};
DG_REGISTER_COMPONENT(TestMirror)

// An image effect that tints what the camera drew.
class TestTint : public Component, public ImageEffect {
    DG_COMPONENT("TestTint")
public:
    std::shared_ptr<Material> mat = std::make_shared<Material>(Shader::Parse("Tint", ""), "tint");
    // Source and destination of each call, kept as plain addresses to check how effects are
    // chained. They do not keep the images alive, and a null destination stands for the screen.
    std::vector<std::pair<const RenderTexture*, const RenderTexture*>> calls;
    void OnRenderImage(Renderer& r, const std::shared_ptr<RenderTexture>& src,
                       const std::shared_ptr<RenderTexture>& dst) override {
        calls.emplace_back(src.get(), dst.get());
        r.Blit(src, dst, *mat);
    }
};
DG_REGISTER_COMPONENT(TestTint)

// The null renderer, drawing the screen's picture as a backend of the given kind would.
class SamplingRenderer : public NullRenderer {
public:
    // Sets the two values a backend would report. Cameras choose from them how to reach the
    // screen; the null renderer still draws nothing.
    void SetScreenSampling(int samples, bool edgeSmoothing) {
        screenSamples_ = samples;
        edgeSmoothing_ = edgeSmoothing;
    }
};

class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock moves only by ticks, 0.02 seconds each, so elapsed time in these tests follows
        // from the number of ticks.
        world = std::make_unique<World>(std::make_unique<ManualClock>(0.02));
        system = std::make_unique<RenderSystem>(*world, renderer);
        auto tri = std::make_shared<Mesh>("tri");
        tri->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        tri->SetTriangles({0, 1, 2});
        // The same triangle wound the other way, as a second submesh. It lets a renderer with two
        // materials produce two distinct draws from one mesh.
        tri->SetTriangles({0, 2, 1}, 1);
        // Registering under a path lets scene text refer to the asset without a file on disk.
        Resources::Add<Mesh>("RenderTest/tri", tri);
        auto paint = std::make_shared<Material>(Shader::Find("Lit"), "paint");
        paint->SetColor("_Color", Color(1, 0, 0));
        Resources::Add<Material>("RenderTest/paint", paint);
        Resources::Add<Material>("RenderTest/glass",
                                 std::make_shared<Material>(Shader::Find("Unlit"), "glass"));
        Resources::Add<Material>("RenderTest/spark",
                                 std::make_shared<Material>(Shader::Find("ParticleAdditive"), "spark"));
    }
    void TearDown() override {
        // The system was built on a reference to the world, so it goes first. The renderer is a
        // fixture member and outlives both.
        system.reset();
        world.reset();
        Resources::ClearCache();
    }
    // A failed load is reported but does not end the test, so the caller may still receive null.
    Scene* Load(const char* text) {
        Scene* s = world->LoadSceneFromText(text, "RenderTest");
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Gives one entry per draw, not per object, so a mesh drawn with two materials appears twice.
    std::vector<const Mesh*> MeshesDrawnBy(uint32_t camera) const {
        std::vector<const Mesh*> out;
        for (auto& d : renderer.Draws())
            if (d.camera == camera) out.push_back(d.mesh);
        return out;
    }
    SamplingRenderer renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> system;
};

// Main has mask 1 and sees layer 0, where the car is. Overlay has mask 32, which is 1 << 5, and
// sees only the badge on layer 5. Their depths, 1 and -1, run against the order in the file, so
// drawing Overlay first shows that depth decides.
const char* kScene = R"({ "objects": [
  { "name": "Main", "transform": { "position": [0, 2, -10] },
    "components": [ { "type": "Camera", "fieldOfView": 50, "depth": 1, "cullingMask": 1 } ] },
  { "name": "Overlay", "components": [ { "type": "Camera", "depth": -1, "clearFlags": 2, "cullingMask": 32 } ] },
  { "name": "Sun", "transform": { "rotation": [90, 0, 0] },
    "components": [ { "type": "Light", "color": [1, 0.5, 0.5, 1], "intensity": 2 } ] },
  { "name": "Sky", "components": [ { "type": "Light", "lightType": 1, "color": [0.1, 0.1, 0.2, 1] } ] },
  { "name": "Car", "components": [ { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/tri" },
                                     "materials": [ { "asset": "RenderTest/paint" }, { "asset": "RenderTest/glass" } ] } ] },
  { "name": "Badge", "layer": 5, "components": [ { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/tri" },
                                     "materials": [ { "asset": "RenderTest/glass" } ] } ] }
] })";

TEST_F(RenderComponentsTest, WalkDrawsEachCameraInDepthOrderWithItsLayers) {
    Load(kScene);
    world->Tick();
    // Overlay (depth -1) first, then Main.
    ASSERT_EQ(renderer.Views().size(), 2u);
    auto* main = world->Find("Main")->GetComponent<Camera>();
    auto* overlay = world->Find("Overlay")->GetComponent<Camera>();
    EXPECT_EQ(renderer.Views()[1].camera, main->ToCameraData().id);
    EXPECT_EQ(renderer.Views()[0].camera, overlay->ToCameraData().id);
    // Main sees layer 0: both submeshes of the car, each with its own material.
    ASSERT_EQ(renderer.Draws().size(), 3u);
    // The badge has one material for a mesh with two submeshes and gives a single draw: a submesh
    // without a material is not drawn. With the car's two that makes three.
    EXPECT_EQ(renderer.Draws()[0].camera, overlay->ToCameraData().id);  // the badge, on layer 5
    auto* car = world->Find("Car")->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.Draws()[1].material, car->sharedMaterials[0].get());
    EXPECT_EQ(renderer.Draws()[2].material, car->sharedMaterials[1].get());
}

TEST_F(RenderComponentsTest, LightsBecomeGlobals) {
    Load(kScene);
    world->Tick();
    // A reference, so after the second tick below it shows the new values without being fetched
    // again.
    const ShaderProperties& g = renderer.Globals();
    // The stored vector points towards the light, opposite to the way it shines, hence y is +1 for
    // a light shining down.
    Vec4 dir = g.GetVector("_LightDirection");
    // Pitched 90 degrees the light shines straight down, so it comes from above.
    EXPECT_NEAR(dir.y, 1, 1e-5f);
    // Colour times intensity: (1, 0.5, 0.5) * 2, with w left at 0.
    EXPECT_EQ(g.GetVector("_LightColor"), Vec4(2, 1, 1, 0));
    Vec4 amb = g.GetVector("_AmbientColor");
    EXPECT_NEAR(amb.z, 0.2f, 1e-6f);
    world->Find("Sun")->SetActive(false);
    world->Tick();
    // With no directional light active the colour is written as zero; keeping the last value would
    // leave the sun shining after it was switched off.
    EXPECT_EQ(g.GetVector("_LightColor"), Vec4(0, 0, 0, 0));
}

TEST_F(RenderComponentsTest, DisabledOrInactiveRenderersAndCamerasDrawNothing) {
    Load(kScene);
    // Three ways of switching off are mixed here: a disabled renderer, an inactive object and a
    // disabled camera. Main remains, so there is one view with nothing in it.
    world->Find("Car")->GetComponent<MeshRenderer>()->SetEnabled(false);
    world->Find("Badge")->SetActive(false);
    world->Find("Overlay")->GetComponent<Camera>()->SetEnabled(false);
    world->Tick();
    EXPECT_EQ(renderer.Views().size(), 1u);
    EXPECT_TRUE(renderer.Draws().empty());
}

TEST_F(RenderComponentsTest, OwnMaterialIsACopyTheSharedOneNeverSees) {
    Load(kScene);
    auto* car = world->Find("Car")->GetComponent<MeshRenderer>();
    auto shared = car->sharedMaterial();
    // The first call clones the shared material and puts the clone in the renderer's slot. The
    // shared pointer therefore has to be fetched before this, as done above.
    auto own = car->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(car->material(), own);  // made once
    own->SetColor("_Color", Color(0, 0, 1));
    EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0));
    // The cached asset is still the untouched original, so other users of the path keep their red.
    EXPECT_EQ(Resources::Load<Material>("RenderTest/paint"), shared);
    // A copy of the object shares the first object's material until it asks for its own.
    Object* copy = world->Instantiate(*world->Find("Car"));
    auto* other = copy->GetComponent<MeshRenderer>();
    // The slot is copied as it stands, so the new object starts with the first one's clone, not
    // with the asset.
    EXPECT_EQ(other->sharedMaterial(), own);
    EXPECT_NE(other->material(), own);
    // materials() copies every entry.
    auto& all = car->materials();
    EXPECT_NE(all[1], Resources::Load<Material>("RenderTest/glass"));
    world->Tick();
    int ownDraws = 0, sharedDraws = 0;
    for (auto& d : renderer.Draws()) {
        ownDraws += d.material == own.get();
        sharedDraws += d.material == shared.get();
    }
    // The clone is drawn once, by the car. The copied object cloned it again when asked for its
    // own material, so its draw does not count here, and the original is no longer used by anyone
    // in the scene.
    EXPECT_EQ(ownDraws, 1);
    EXPECT_EQ(sharedDraws, 0);
}

TEST_F(RenderComponentsTest, MirrorRendersItsReflectionWhileTheMainCameraIsAboutToDrawIt) {
    // The mask -9 has all bits set except value 8, which is layer 3, the floor's. This keeps the
    // mirror out of its own reflection.
    Load(R"({ "objects": [
      { "name": "Main", "transform": { "position": [0, 1, -5] }, "components": [ { "type": "Camera" } ] },
      { "name": "Reflection", "components": [ { "type": "Camera", "cullingMask": -9 } ] },
      { "name": "Car", "components": [ { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/tri" },
                                         "materials": [ { "asset": "RenderTest/paint" } ] } ] },
      { "name": "Floor", "layer": 3, "components": [
          { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/tri" }, "materials": [ { "asset": "RenderTest/glass" } ] },
          { "type": "TestMirror", "reflection": { "ref": "Reflection:Camera" } } ] }
    ] })");
    auto* reflection = world->Find("Reflection")->GetComponent<Camera>();
    // A disabled camera is left out of the regular walk but can still be rendered by an explicit
    // Render call, which is what the mirror does.
    reflection->SetEnabled(false);  // drawn only on demand
    reflection->targetTexture = RenderTexture::Create(128, 128);
    world->Tick();
    auto* mirror = world->Find("Floor")->GetComponent<TestMirror>();
    auto* main = world->Find("Main")->GetComponent<Camera>();
    ASSERT_EQ(mirror->askedBy.size(), 1u);
    EXPECT_EQ(mirror->askedBy[0], main);
    // The reflection is rendered from inside the main camera's work and completes first, so it is
    // view 0.
    ASSERT_EQ(renderer.Views().size(), 2u);
    uint32_t rid = reflection->ToCameraData().id;
    EXPECT_EQ(renderer.Views()[0].camera, rid);
    EXPECT_EQ(renderer.Views()[0].target, reflection->targetTexture.get());
    // The reflection draws the car mirrored (winding flipped) and leaves the floor out.
    auto reflected = MeshesDrawnBy(rid);
    ASSERT_EQ(reflected.size(), 1u);
    EXPECT_TRUE(renderer.Draws()[0].counterClockwise);
    // The car and the floor, one draw each because each has one material.
    EXPECT_EQ(MeshesDrawnBy(main->ToCameraData().id).size(), 2u);
    // Left on, inverted culling would flip whatever is drawn next, in this frame or a later one.
    EXPECT_FALSE(renderer.InvertCulling());
}

TEST_F(RenderComponentsTest, AMirrorSeenByItsOwnReflectionCameraDoesNotRecurse) {
    Load(R"({ "objects": [
      { "name": "Main", "components": [ { "type": "Camera" } ] },
      { "name": "Reflection", "components": [ { "type": "Camera" } ] },
      { "name": "Floor", "components": [
          { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/tri" }, "materials": [ { "asset": "RenderTest/glass" } ] },
          { "type": "TestMirror", "reflection": { "ref": "Reflection:Camera" } } ] }
    ] })");
    auto* reflection = world->Find("Reflection")->GetComponent<Camera>();
    reflection->SetEnabled(false);
    auto* mirror = world->Find("Floor")->GetComponent<TestMirror>();
    // The reflection camera has the default mask and sees the floor, and this turns off the
    // mirror's own check. What remains to stop endless nesting is the engine, which does not call
    // the callback again while it is running.
    mirror->reflectionSeesItself = true;
    world->Tick();
    EXPECT_EQ(mirror->askedBy.size(), 1u);
    ASSERT_EQ(renderer.Views().size(), 2u);
    // The nested camera still draws the floor; it is only the second call of the callback that is
    // dropped.
    EXPECT_EQ(renderer.Draws().size(), 2u);  // the floor, once in each camera
    world->Tick();
    // The block lasts for the running call and does not outlive the frame.
    EXPECT_EQ(mirror->askedBy.size(), 2u);  // and asked again next frame
}

TEST_F(RenderComponentsTest, ImageEffectsChainThroughTemporariesIntoTheTarget) {
    Load(R"({ "objects": [
      { "name": "Main", "components": [ { "type": "Camera" }, { "type": "TestTint" }, { "type": "TestTint" } ] } ] })");
    auto* cam = world->Find("Main")->GetComponent<Camera>();
    auto target = RenderTexture::Create(60, 40);
    // Given a target of 60 by 40, the expected path is camera into a first temporary, first effect
    // into a second one, second effect into the target.
    cam->targetTexture = target;
    world->Tick();
    auto tints = world->Find("Main")->GetComponents<TestTint>();
    ASSERT_EQ(tints[0]->calls.size(), 1u);
    const RenderTexture* drawnInto = renderer.Views()[0].target;
    // The camera cannot draw into the target directly, since the first effect needs the picture as
    // a source to read from.
    EXPECT_NE(drawnInto, target.get());
    // The temporary has been handed back by this time, as the in-use count below shows. Reading
    // its width relies on the pool still holding it.
    EXPECT_EQ(drawnInto->Width(), 60);
    EXPECT_EQ(tints[0]->calls[0].first, drawnInto);
    EXPECT_EQ(tints[1]->calls[0].first, tints[0]->calls[0].second);
    EXPECT_EQ(tints[1]->calls[0].second, target.get());
    EXPECT_EQ(renderer.FrameStats().fullScreenPasses, 2);
    EXPECT_EQ(renderer.Temporaries().InUse(), 0);
    // Switched off, an effect is skipped.
    tints[1]->SetEnabled(false);
    world->Tick();
    // With one effect left there is no second temporary: the first effect writes straight into the
    // target.
    EXPECT_EQ(tints[0]->calls.back().second, target.get());
}

// How the screen's picture reaches the screen: straight, through a multisampled image and a
// resolve, or through a one-sample image and the smoothing pass; a camera with an effect
// hands the effect an image of the screen's samples; one that keeps what is on the screen
// (no colour clear) always draws straight onto it.
TEST_F(RenderComponentsTest, TheScreensPictureIsMultisampledOrSmoothedAsTheBackendDrawsIt) {
    struct Case {
        int samples;
        bool smoothing;
        bool effect;
        int clearFlags;    // 0 skybox, 1 solid colour, 2 depth only
        int drawnSamples;  // 0: straight onto the screen
        int resolves, passes;
    };
    // In the fourth row, depth-only clearing keeps the screen's contents, so nothing is smoothed
    // even though smoothing is on. In the last two rows the single full-screen pass is the
    // effect's own: neither a resolve nor a smoothing pass is added on top of it.
    const Case cases[] = {
        {1, false, false, 0, 0, 0, 0}, {4, false, false, 0, 4, 1, 0}, {1, true, false, 1, 1, 0, 1},
        {1, true, false, 2, 0, 0, 0},  {4, false, true, 0, 4, 0, 1},  {1, true, true, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("samples " + std::to_string(c.samples) + (c.smoothing ? ", smoothing" : "") +
                     (c.effect ? ", effect" : "") + ", clear " + std::to_string(c.clearFlags));
        renderer.SetScreenSampling(c.samples, c.smoothing);
        std::string text =
            R"({ "objects": [ { "name": "Main", "components": [ { "type": "Camera", "clearFlags": )" +
            std::to_string(c.clearFlags) + "}" + (c.effect ? R"(, { "type": "TestTint" })" : "") + "] } ] }";
        // Replaces the previous row's scene, so there is one camera per round and the frame's
        // counts belong to it alone.
        ASSERT_TRUE(world->LoadSceneFromText(text, "RenderTest", World::LoadMode::Single));
        world->Tick();
        ASSERT_EQ(renderer.Views().size(), 1u);
        const RenderTexture* drawnInto = renderer.Views()[0].target;
        // A null target means the screen itself, which the table writes as 0 samples.
        EXPECT_EQ(drawnInto ? drawnInto->Samples() : 0, c.drawnSamples);
        EXPECT_EQ(renderer.FrameStats().resolves, c.resolves);
        EXPECT_EQ(renderer.FrameStats().fullScreenPasses, c.passes);
        if (c.effect) {
            auto* tint = world->FindObjectOfType<TestTint>();
            ASSERT_EQ(tint->calls.size(), 1u);
            EXPECT_EQ(tint->calls[0].first, drawnInto);
            // The last effect in the chain writes to the screen, passed as null.
            EXPECT_EQ(tint->calls[0].second, nullptr);
        }
        EXPECT_EQ(renderer.Temporaries().InUse(), 0);
    }
}

TEST_F(RenderComponentsTest, CameraMatricesAspectAndScreenPoints) {
    Load(
        R"({ "objects": [ { "name": "Main", "components": [ { "type": "Camera", "fieldOfView": 90 } ] } ] })");
    auto* cam = world->Find("Main")->GetComponent<Camera>();
    renderer.SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    // A target's own shape takes over from the screen's: 200 / 100 is 2, where the screen gave 540
    // / 960 = 0.5625.
    cam->targetTexture = RenderTexture::Create(200, 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // A point straight ahead lands in the middle of the target, at half of 200 and half of 100.
    Vec3 sp = cam->WorldToScreenPoint({0, 0, 7});
    EXPECT_NEAR(sp.x, 100, 1e-3f);
    EXPECT_NEAR(sp.y, 50, 1e-3f);
    cam->transform().SetPosition({0, 0, -3});
    // The z of the result is the distance in front of the camera: from -3 to 7 is 10.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 7}).z, 10, 1e-4f);
    // Looks straight down from a height of 5, so the origin is 5 away. While set, this matrix
    // replaces the one made from the camera's transform.
    Mat4 custom = Mat4::View({0, 5, 0}, Quat::Euler(90, 0, 0));
    cam->SetWorldToCameraMatrix(custom);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 0}).z, 5, 1e-4f);
    cam->ResetWorldToCameraMatrix();
    // After the reset the transform at z = -3 counts again, which puts the origin 3 away.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 0}).z, 3, 1e-4f);
    // The main camera is looked up by this tag, and a tag set while running is enough.
    world->Find("Main")->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(RenderComponentsTest, ParticleEffectPlaysOnEnableStepsWithTimeAndDraws) {
    Load(R"({ "objects": [ { "name": "Sparks", "transform": { "position": [0, 0, 5] }, "components": [
        { "type": "ParticleSystem", "material": { "asset": "RenderTest/spark" },
          "settings": { "rateOverTime": 50, "startLifetime": { "min": 1, "max": 1 }, "looping": true,
                        "bursts": [ { "time": 0, "count": 4 } ] } } ] },
      { "name": "Main", "components": [ { "type": "Camera" } ] } ] })");
    auto* ps = world->Find("Sparks")->GetComponent<ParticleSystemComponent>();
    // True before the first tick: loading the scene enables the component, and that starts the
    // effect.
    EXPECT_TRUE(ps->isPlaying());
    // Six ticks are at most 0.12 seconds, so up to 6 particles from the rate join the burst of 4.
    // All of them live for a second, so none has died yet.
    for (int i = 0; i < 6; i++) world->Tick();
    EXPECT_GT(ps->particleCount(), 4u);
    // The whole effect is one draw, however many particles it has.
    ASSERT_EQ(renderer.Draws().size(), 1u);
    EXPECT_EQ(renderer.Draws()[0].material, ps->material.get());
    ps->SetEmissionEnabled(false);
    size_t n = ps->particleCount();
    world->Tick();
    // No new particles arrive, and the live ones are far from their one-second end, so the count
    // holds.
    EXPECT_EQ(ps->particleCount(), n);
    world->Find("Sparks")->SetActive(false);
    // Deactivating the object drops its particles at once, without waiting for the next tick.
    EXPECT_EQ(ps->particleCount(), 0u);
    world->Tick();
    EXPECT_TRUE(renderer.Draws().empty());
}

TEST_F(RenderComponentsTest, UnknownFieldsAndMissingAssetsAreLoadErrors) {
    LogCapture log;
    // The misspelt field must fail the whole load. If it were ignored, the camera would quietly
    // run with its default field of view.
    EXPECT_EQ(world->LoadSceneFromText(R"({ "objects": [ { "name": "A", "components": [
        { "type": "Camera", "fieldOfVeiw": 40 } ] } ] })",
                                       "bad.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("fieldOfVeiw"));
    // Nothing is registered under this path, so the load fails instead of giving a renderer
    // without a mesh, and the log names the path.
    EXPECT_EQ(world->LoadSceneFromText(R"({ "objects": [ { "name": "A", "components": [
        { "type": "MeshRenderer", "mesh": { "asset": "RenderTest/none" } } ] } ] })",
                                       "bad2.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("RenderTest/none"));
}

}  // namespace
}  // namespace engine
