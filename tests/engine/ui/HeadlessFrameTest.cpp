// A frame behind a renderer that draws no pixels and keeps no books (the headless game's) does
// no drawing work, while what the game reads back from the interface (where things are, what
// is under a point) stays what a drawn frame would give.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// The same scene and interface behind a renderer of each kind.
struct Rig {
    // Builds in dependency order: the world and screen size before the render system, that before
    // the interface system, and all of them before the objects. The books argument is the sole
    // input, so a difference between two rigs comes from the renderer.
    explicit Rig(NullRenderer::Books books) : renderer(books) {
        world = std::make_unique<World>(std::make_unique<ManualClock>(1.0 / 60.0));
        renderer.SetScreenSize(540, 960);
        renderSystem = std::make_unique<RenderSystem>(*world, renderer);
        ui = std::make_unique<UISystem>(*world, *renderSystem);
        input = std::make_unique<InputSystem>();
        input->SetScreenSize(540, 960);
        input->Attach(*world);

        auto tri = std::make_shared<Mesh>("tri");
        tri->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        tri->SetTriangles({0, 1, 2});
        Object::Create("Main")->AddComponent<Camera>();
        auto* mr = Object::Create("Car")->AddComponent<MeshRenderer>();
        mr->mesh = tri;
        mr->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit"), "paint"));
        auto* sparks = Object::Create("Sparks")->AddComponent<ParticleSystemComponent>();
        sparks->material = std::make_shared<Material>(Shader::Find("ParticleAdditive"), "spark");
        sparks->Emit(5);
        particles = sparks;

        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Object* row = Object::Create("Row", canvas);
        auto* rowRect = row->AddComponent<RectTransform>();
        rowRect->SetSizeDelta({300, 100});
        row->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
        // A and B have the same size and get no position here, so where they end up is the group's
        // doing.
        for (const char* name : {"A", "B"}) {
            Object* o = Object::Create(name, row);
            o->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
            images.push_back(o->AddComponent<UIImage>());
        }
        Object::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Takes things down in the reverse of construction: the systems made on the world go before
    // the world. The renderer is declared first, so as a member it is destroyed last and outlives
    // the render system that was given it.
    ~Rig() {
        input.reset();
        ui.reset();
        renderSystem.reset();
        world.reset();
    }
    NullRenderer renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<InputSystem> input;
    // Plain pointers to components in the world, A then B. They own nothing and must not be used
    // once the world is reset.
    std::vector<UIImage*> images;
    ParticleSystemComponent* particles = nullptr;
};

TEST(HeadlessFrameTest, OnlyARendererThatKeepsBooksGetsTheRenderAndInterfaceWalks) {
    struct Case {
        NullRenderer::Books books;
        bool walked;
    } cases[] = {{NullRenderer::Books::Keep, true}, {NullRenderer::Books::None, false}};
    for (const auto& c : cases) {
        Rig rig(c.books);
        // Two ticks make one frame each, the 2 that FrameCount must give in both modes.
        rig.world->Tick();
        rig.world->Tick();
        const RenderStats& stats = rig.renderer.FrameStats();
        EXPECT_EQ(stats.submitted > 0, c.walked);
        EXPECT_EQ(stats.views > 0, c.walked);
        EXPECT_EQ(rig.renderer.Draws().empty(), !c.walked);
        // Interface meshes are built only to be drawn.
        EXPECT_EQ(rig.images[0]->mesh()->VertexCount() > 0, c.walked);
        // Particles too: an effect nobody draws is not stepped and holds none.
        EXPECT_EQ(rig.particles->particleCount() > 0, c.walked);
        EXPECT_EQ(rig.renderer.FrameCount(), 2u) << "frames begin and end either way";
    }
}

TEST(HeadlessFrameTest, TheInterfaceIsLaidOutAndHitWhereADrawnFrameHasIt) {
    // Declared outside the block so the numbers outlive the drawn rig, which is destroyed before
    // the headless one is built. The two worlds do not exist at once, so EventSystem::current()
    // below has one candidate.
    Rect expect[2];
    {
        Rig drawn(NullRenderer::Books::Keep);
        drawn.world->Tick();
        for (int i = 0; i < 2; i++)
            expect[i] = drawn.images[static_cast<size_t>(i)]->rectTransform()->WorldRect();
    }

    Rig headless(NullRenderer::Books::None);
    headless.world->Tick();
    for (int i = 0; i < 2; i++) {
        const Rect r = headless.images[static_cast<size_t>(i)]->rectTransform()->WorldRect();
        EXPECT_TRUE(Near(r.center(), expect[i].center())) << i;
        EXPECT_TRUE(Near(r.size(), expect[i].size())) << i;
    }
    // Guards the test itself: with both images stacked on one spot, the hit on B would prove
    // little.
    EXPECT_NE(expect[0].center().x, expect[1].center().x) << "the group placed them apart";
    // The point comes from the drawn frame while the hit test runs in the headless one. The ASSERT
    // stops the test on an empty list, before front() would read it.
    auto hits = EventSystem::current()->RaycastAll(expect[1].center());
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), headless.images[1]->gameObject());
}

}  // namespace
}  // namespace uitest
