// What the interface system submits: order, clipping, fades, and the demo view.
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// Builds small canvases, runs a frame and checks what reached the null renderer. Image makes the
// rectangles, and Drawn lists the submitted meshes, so order and culling are compared by mesh
// identity. Clip rects, tints and group alpha are read from the materials of the same draws. Draws
// reflect the latest Tick, so a test that changes the scene ticks again before it looks. The last
// test runs a whole view template through the same path.
class UISystemTest : public UITest {
protected:
    UIImage* Image(Object* parent, const std::string& name, Vec2 pos, Vec2 size) {
        return MakeRect(parent, name, pos, size)->gameObject()->AddComponent<UIImage>();
    }
    // The meshes drawn this frame, in order.
    std::vector<const Mesh*> Drawn() {
        // The pointers are not owned; they stay good while the images hold their meshes.
        std::vector<const Mesh*> out;
        for (auto& d : renderer.Draws()) out.push_back(d.mesh);
        return out;
    }
};

TEST_F(UISystemTest, CanvasesDrawInSortOrderAndChildrenOverParents) {
    Object* top = MakeCanvas("Top", 3);
    Object* bottom = MakeCanvas("Bottom", -2);
    UIImage* t = Image(top, "T", {0, 0}, {10, 10});
    UIImage* parent = Image(bottom, "Parent", {0, 0}, {10, 10});
    UIImage* child = Image(parent->gameObject(), "Child", {0, 0}, {10, 10});
    UIImage* sibling = Image(bottom, "Sibling", {0, 0}, {10, 10});
    Tick();
    // Bottom comes first although Top was created before it: -2 sorts below 3. Within a canvas the
    // order is depth first, so the child comes before its parent's sibling.
    EXPECT_EQ(Drawn(), (std::vector<const Mesh*>{parent->mesh().get(), child->mesh().get(),
                                                 sibling->mesh().get(), t->mesh().get()}));
    // After the 3D cameras, through the interface camera only.
    ASSERT_FALSE(renderer.Views().empty());
    EXPECT_EQ(renderer.Views().back().camera, renderer.Draws().back().camera);

    // Three ways to stop drawing: an inactive object, a disabled image, and a disabled canvas,
    // which takes T with it.
    child->gameObject()->SetActive(false);
    sibling->SetEnabled(false);
    t->gameObject()->GetComponent<Canvas>();
    top->GetComponent<Canvas>()->SetEnabled(false);
    Tick();
    EXPECT_EQ(Drawn(), (std::vector<const Mesh*>{parent->mesh().get()}));
}

TEST_F(UISystemTest, MasksClipAndCullAndGroupsFade) {
    Object* canvas = MakeCanvas();
    // The canvas is 540 x 960, so its centre is (270, 480), and 50 to each side gives the range.
    UIImage* view = Image(canvas, "View", {0, 0}, {100, 100});  // 220..320 x 430..530
    view->gameObject()->AddComponent<RectMask>();
    UIImage* inside = Image(view->gameObject(), "Inside", {0, 0}, {50, 50});
    // Spans x from 545 to 595, clear of the mask's right edge at 320.
    UIImage* outside = Image(view->gameObject(), "Outside", {300, 0}, {50, 50});
    inside->SetColor(Color(1, 0, 0, 1));
    auto* group = view->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    view->SetTint(Color(0.5f, 0.5f, 0.5f, 1));
    Tick();
    ASSERT_EQ(Drawn(),
              (std::vector<const Mesh*>{view->mesh().get(), inside->mesh().get()}));  // outside is culled
    (void)outside;
    const auto& draws = renderer.Draws();
    const Material& viewMat = *draws[0].material;
    const Material& insideMat = *draws[1].material;
    // The view itself is not clipped by its own mask; what is below it is.
    EXPECT_EQ(viewMat.GetVector("_ClipRect").x, -1e30f);
    // Stored as minimum x and y, then maximum x and y, in screen pixels.
    EXPECT_EQ(insideMat.GetVector("_ClipRect"), (Vec4{220, 430, 320, 530}));
    // Group alpha and tint go to the material; the colour stays in the vertices.
    EXPECT_EQ(viewMat.GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The group's alpha reaches the child, but the view's tint does not: the child's colour stays
    // white.
    EXPECT_EQ(insideMat.GetColor("_Color"), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(inside->mesh()->Colors()[0], Color(1, 0, 0, 1));
    // Fading rebuilds nothing.
    uint64_t version = inside->mesh()->Version();
    group->alpha = 0.25f;
    Tick();
    // An unchanged mesh version shows that the fade went through the material alone.
    EXPECT_EQ(inside->mesh()->Version(), version);
    EXPECT_EQ(renderer.Draws()[1].material->GetColor("_Color").a, 0.25f);
}

TEST_F(UISystemTest, NothingToDrawDrawsNothing) {
    Tick();
    EXPECT_TRUE(renderer.Draws().empty());
    // With no canvas there is not even a view for the interface camera.
    EXPECT_TRUE(renderer.Views().empty());
}

TEST_F(UISystemTest, TheDemoViewLoadsAsATemplate) {
    LogCapture log;
    Object* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540, 960};
    auto demo = Resources::Load<Template>("UI/Views/ToolkitDemo");
    ASSERT_TRUE(demo);
    Object* view = world->Instantiate(*demo, &canvas->transform());
    ASSERT_TRUE(view);
    // Checked right after loading and again after the frame, so errors from either step are
    // caught.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    Tick();
    auto* title = view->transform().Find("Panel/Title")->gameObject()->GetComponent<Text>();
    ASSERT_TRUE(title);
    // The title's markup ends in a sprite tag, parsed to sprite 0.
    EXPECT_EQ(title->items().back().sprite, 0);
    auto* panel = view->transform().Find("Panel")->gameObject()->GetComponent<UIImage>();
    EXPECT_EQ(panel->type(), ImageType::Sliced);
    EXPECT_GE(renderer.Draws().size(), 8u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace uitest
