/*
 * Drives a renderer through frames and checks the record it leaves, namely its draws, views and
 * frame counters, instead of pixels. The usual order is BeginFrame, Submit, RenderCamera, then the
 * assertions, with EndFrame where a test spans two frames. Submitted items stay listed for the
 * rest of the frame, so a second RenderCamera walks the same items and appends to the same draws.
 * State such as inverted culling is read when a camera renders, not when an item is submitted. The
 * last test covers the pool that lends out render textures by size and depth.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

// The corners (0,0), (0,1), (1,0) turn clockwise with x right and y up, so an unmirrored triangle
// has clockwise front faces. A new mesh comes back from each call, which lets tests tell draws
// apart by pointer.
std::shared_ptr<Mesh> Triangle(const char* name = "tri") {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetTriangles({0, 1, 2});
    return m;
}

std::shared_ptr<Material> MaterialWith(const char* directives, const char* name = "m") {
    return std::make_shared<Material>(Shader::Parse(name, directives), name);
}

class NullRendererTest : public ::testing::Test {
protected:
    // Sorting order, submesh and callback keep their defaults here; tests that need them set them
    // on the returned item before submitting it.
    DrawItem Item(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Mat4 model = Mat4::Identity(),
                  int layer = 0) {
        DrawItem d;
        d.mesh = std::move(mesh);
        d.material = std::move(mat);
        d.model = model;
        d.layer = layer;
        return d;
    }
    // Google Test builds a new fixture for each test, so counters start at zero and inverted
    // culling starts off.
    NullRenderer r;
    std::shared_ptr<Material> opaque = MaterialWith("");
    std::shared_ptr<Material> transparent = MaterialWith("//! queue transparent", "t");
};

TEST_F(NullRendererTest, WindingFlipsForMirroringModelsAndInvertedCulling) {
    struct Case {
        const char* name;
        Mat4 model;
        bool invert;
        bool ccw;
    };
    // The expected value is "mirrored" exclusive-or "inverted". A model mirrors when its scale
    // factors multiply to a negative number: (1, 1, -1) gives -1 and flips, (-1, -1, 1) gives 1
    // and does not, and (-2, 1, 1) gives -2 whatever the rotation and translation.
    const Case cases[] = {
        {"identity", Mat4::Identity(), false, false},
        {"start cap (1, 1, -1)", Mat4::Scale({1, 1, -1}), false, true},
        {"two negative axes", Mat4::Scale({-1, -1, 1}), false, false},
        {"mirrored and rotated", Mat4::TRS({3, 0, 9}, Quat::Euler(0, 40, 10), {-2, 1, 1}), false, true},
        {"inverted culling", Mat4::Identity(), true, true},
        {"inverted culling of a mirrored model", Mat4::Scale({1, 1, -1}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Renderer::FrontFacesCounterClockwise(c.model, c.invert), c.ccw);
    }
    // And the renderer applies it per draw.
    r.BeginFrame();
    r.Submit(Item(Triangle(), opaque));
    r.Submit(Item(Triangle(), opaque, Mat4::Scale({1, 1, -1})));
    r.RenderCamera(CameraData{});
    // The items are not submitted again: the same two are walked a second time, so the change in
    // winding can come from this switch alone.
    r.SetInvertCulling(true);
    r.RenderCamera(CameraData{});
    r.SetInvertCulling(false);
    // Two items times two cameras. The first camera records clockwise then counter-clockwise, the
    // second the reverse, so two of the four are flipped.
    ASSERT_EQ(r.Draws().size(), 4u);
    EXPECT_FALSE(r.Draws()[0].counterClockwise);
    EXPECT_TRUE(r.Draws()[1].counterClockwise);
    EXPECT_TRUE(r.Draws()[2].counterClockwise);
    EXPECT_FALSE(r.Draws()[3].counterClockwise);
    EXPECT_EQ(r.FrameStats().flippedDraws, 2);
}

TEST_F(NullRendererTest, CameraDrawsOnlyTheLayersInItsMask) {
    r.BeginFrame();
    auto a = Triangle("a"), b = Triangle("b");
    r.Submit(Item(a, opaque, Mat4::Identity(), 0));
    r.Submit(Item(b, opaque, Mat4::Identity(), 4));
    CameraData cam;
    cam.id = 1;
    // The mask has one bit per layer: 1 << 4 is 16, which keeps layer 4, while layer 0 would need
    // bit value 1.
    cam.cullingMask = 1u << 4;
    r.RenderCamera(cam);
    ASSERT_EQ(r.Draws().size(), 1u);
    EXPECT_EQ(r.Draws()[0].mesh, b.get());
    EXPECT_EQ(r.Draws()[0].camera, 1u);
    // Submissions are counted before the mask is applied, so the item this camera leaves out still
    // counts.
    EXPECT_EQ(r.FrameStats().submitted, 2);
    EXPECT_EQ(r.FrameStats().views, 1);
}

TEST_F(NullRendererTest, OpaqueByQueueThenSkyboxThenTransparentFarToNear) {
    r.SetSkybox(MaterialWith("//! queue background", "sky"));
    auto nearT = Triangle("near"), farT = Triangle("far"), solid = Triangle("solid"), late = Triangle("late");
    auto lateMat = MaterialWith("//! queue 2400", "late");
    r.BeginFrame();
    // Submission order is wrong on purpose: near comes before far, and the late queue before the
    // plain opaque item, so the expected order can only come from sorting.
    r.Submit(Item(nearT, transparent, Mat4::Translate({0, 0, 2})));
    r.Submit(Item(late, lateMat));
    r.Submit(Item(farT, transparent, Mat4::Translate({0, 0, 20})));
    // At 50 this is the farthest item, yet it is expected first, because the queue is compared
    // before distance.
    r.Submit(Item(solid, opaque, Mat4::Translate({0, 0, 50})));
    r.RenderCamera(CameraData{});
    // The sky is counted in skyboxDraws and flagged on the view, but it adds no entry to the
    // draws, hence four and not five.
    ASSERT_EQ(r.Draws().size(), 4u);
    EXPECT_EQ(r.Draws()[0].mesh, solid.get());
    EXPECT_EQ(r.Draws()[1].mesh, late.get());
    EXPECT_EQ(r.Draws()[2].mesh, farT.get());
    EXPECT_EQ(r.Draws()[3].mesh, nearT.get());
    EXPECT_EQ(r.FrameStats().skyboxDraws, 1);
    EXPECT_TRUE(r.Views()[0].skybox);
    // A camera clearing to a colour draws no sky.
    CameraData solidClear;
    solidClear.clearFlags = ClearFlags::SolidColor;
    r.RenderCamera(solidClear);
    // Still 1 because counts add up across the cameras of a frame and the second camera
    // contributed no sky.
    EXPECT_EQ(r.FrameStats().skyboxDraws, 1);
}

TEST_F(NullRendererTest, SortingOrderComesBeforeDistanceAndTiesKeepSubmissionOrder) {
    auto ui = MaterialWith("//! queue overlay", "ui");
    auto first = Triangle("first"), second = Triangle("second"), top = Triangle("top");
    r.BeginFrame();
    DrawItem t = Item(top, ui);
    // Submitted first but expected last, since 5 is above the default order. The three items share
    // one position, so distance cannot decide between the other two and submission order does.
    t.sortingOrder = 5;
    r.Submit(t);
    r.Submit(Item(first, ui));
    r.Submit(Item(second, ui));
    r.RenderCamera(CameraData{});
    ASSERT_EQ(r.Draws().size(), 3u);
    EXPECT_EQ(r.Draws()[0].mesh, first.get());
    EXPECT_EQ(r.Draws()[1].mesh, second.get());
    EXPECT_EQ(r.Draws()[2].mesh, top.get());
}

TEST_F(NullRendererTest, EveryPassOfAShaderIsDrawn) {
    r.BeginFrame();
    r.Submit(Item(Triangle(), MaterialWith("//! passes 2")));
    r.RenderCamera(CameraData{});
    ASSERT_EQ(r.Draws().size(), 2u);
    EXPECT_EQ(r.Draws()[1].pass, 1);
    // One triangle drawn in two passes counts twice.
    EXPECT_EQ(r.FrameStats().triangles, 2u);
}

TEST_F(NullRendererTest, UnusableItemsAreSkippedAndReportedOnce) {
    auto broken = std::make_shared<Mesh>("broken");
    broken->SetVertices({{0, 0, 0}});
    // With a single vertex the only valid index is 0, so 1 and 2 point past the end.
    broken->SetTriangles({0, 1, 2});
    auto noShader = std::make_shared<Material>(nullptr, "bare");
    LogCapture log;
    // The broken mesh and the bare material are created outside the loop, so the second frame
    // meets the same objects again and must stay silent about them.
    for (int frame = 0; frame < 2; frame++) {
        r.BeginFrame();
        r.Submit(Item(broken, opaque));
        r.Submit(Item(Triangle(), noShader));
        DrawItem wrongSub = Item(Triangle(), opaque);
        // The triangle has submesh 0 alone, so 3 selects nothing.
        wrongSub.submesh = 3;
        r.Submit(wrongSub);
        r.Submit(Item(nullptr, opaque));
        r.RenderCamera(CameraData{});
        EXPECT_TRUE(r.Draws().empty());
        EXPECT_EQ(r.FrameStats().skipped, 4);
        r.EndFrame();
    }
    // Four skips in each of two frames make eight, but only two error lines are allowed.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Mesh 'broken'"));
    EXPECT_TRUE(log.Contains("Material 'bare' has no shader"));
}

// The mirror: while the main camera is about to draw the floor, the floor's callback
// renders the reflection camera (which leaves the floor's layer out) with inverted
// culling into an image.
TEST_F(NullRendererTest, DrawCallbackMayRenderAnotherCameraFirst) {
    constexpr int kFloorLayer = 3;
    auto reflection = RenderTexture::Create(64, 64);
    CameraData reflectCam;
    reflectCam.id = 2;
    reflectCam.target = reflection;
    // Every bit except bit 3 is set. Since this camera does not see the floor, rendering it from
    // the floor's callback does not bring that callback up again.
    reflectCam.cullingMask = ~(1u << kFloorLayer);
    auto car = Triangle("car"), floor = Triangle("floor");
    std::vector<uint32_t> askedBy;

    r.BeginFrame();
    r.Submit(Item(car, opaque));
    DrawItem f = Item(floor, opaque, Mat4::Identity(), kFloorLayer);
    f.onWillRender = [&](const CameraData& cam) {
        askedBy.push_back(cam.id);
        r.SetInvertCulling(true);
        r.RenderCamera(reflectCam);
        // Culling has to be switched back before returning, because the main camera records its
        // own draws after the callback and would otherwise flip them too.
        r.SetInvertCulling(false);
    };
    r.Submit(f);
    CameraData main;
    main.id = 1;
    r.RenderCamera(main);

    EXPECT_EQ(askedBy, std::vector<uint32_t>{1});
    // The nested camera finishes before the main one records its view, so it comes first although
    // the main camera was started first.
    ASSERT_EQ(r.Views().size(), 2u);
    EXPECT_EQ(r.Views()[0].camera, 2u);
    EXPECT_EQ(r.Views()[0].target, reflection.get());
    EXPECT_EQ(r.Views()[1].camera, 1u);
    // One draw of the car for the reflection, then the car and the floor for the main camera.
    ASSERT_EQ(r.Draws().size(), 3u);
    EXPECT_EQ(r.Draws()[0].camera, 2u);
    EXPECT_EQ(r.Draws()[0].mesh, car.get());
    EXPECT_TRUE(r.Draws()[0].counterClockwise);
    EXPECT_EQ(r.Draws()[1].camera, 1u);
    EXPECT_FALSE(r.Draws()[1].counterClockwise);
    EXPECT_EQ(r.Draws()[2].mesh, floor.get());
}

TEST_F(NullRendererTest, CallbacksThatSubmitDoNotDisturbTheWalk) {
    auto extra = Triangle("extra");
    r.BeginFrame();
    DrawItem a = Item(Triangle("a"), opaque);
    // The callback runs while RenderCamera is working through the submitted items. A vector that
    // grows may move its elements, which would leave the walk with dangling references if it held
    // any.
    a.onWillRender = [&](const CameraData&) {
        for (int i = 0; i < 100; i++) r.Submit(Item(extra, opaque));  // forces the list to grow
    };
    r.Submit(a);
    r.RenderCamera(CameraData{});
    EXPECT_EQ(r.Draws().size(), 1u);  // this camera walks what it started with
    r.RenderCamera(CameraData{});
    // One draw from the first camera plus 101 from the second: the original item and the 100
    // extras. Whatever is submitted during this second walk is left out in the same way.
    EXPECT_EQ(r.Draws().size(), 1u + 101);  // the second camera sees the 100 submitted during the first
}

TEST_F(NullRendererTest, FramesResetTheListAndTheCounts) {
    r.BeginFrame();
    r.Submit(Item(Triangle(), opaque));
    r.RenderCamera(CameraData{});
    r.Blit(nullptr, RenderTexture::Create(8, 8), *opaque);
    EXPECT_EQ(r.FrameStats().fullScreenPasses, 1);
    r.EndFrame();
    r.BeginFrame();
    r.RenderCamera(CameraData{});
    EXPECT_TRUE(r.Draws().empty());
    EXPECT_EQ(r.FrameStats().fullScreenPasses, 0);
    // Two frames have begun and one has ended, and the count reads 1 while the second is open.
    EXPECT_EQ(r.FrameCount(), 1u);
}

TEST_F(NullRendererTest, BlitOfAMissingPassIsRefused) {
    LogCapture log;
    r.BeginFrame();
    // A shader without directives has one pass, index 0, so 1 is the first index out of range.
    r.Blit(nullptr, nullptr, *opaque, 1);
    EXPECT_EQ(r.FrameStats().fullScreenPasses, 0);
    EXPECT_TRUE(log.Contains("has no pass 1"));
}

TEST_F(NullRendererTest, GlobalsAndReadBack) {
    r.Globals().SetVector("_RuzizoLightPos", {0, 1, 0, 0});
    EXPECT_EQ(r.Globals().GetVector("_RuzizoLightPos"), Vec4(0, 1, 0, 0));
    r.Globals().SetTexture("_RuzizoEnvMap", nullptr);  // cleared at the end of a level
    // Setting a null texture removes the entry instead of storing an empty one.
    EXPECT_FALSE(r.Globals().Has("_RuzizoEnvMap"));
    Image img(2, 2);
    LogCapture log;
    EXPECT_FALSE(r.ReadPixels(nullptr, img));  // no pixels to read, said plainly
    // The image went in as 2 by 2. A failed read empties it, so a caller cannot mistake old
    // contents for a result.
    EXPECT_TRUE(img.Empty());
    EXPECT_FALSE(r.DrawsPixels());
}

TEST(RenderTexturePoolTest, ReusesBySizeAndDropsIdleImages) {
    RenderTexturePool pool;
    auto half = pool.Get(270, 480, false);
    auto quarter = pool.Get(135, 240, false);
    EXPECT_NE(half, quarter);
    EXPECT_EQ(pool.InUse(), 2);
    pool.Release(quarter);
    EXPECT_EQ(pool.Get(135, 240, false), quarter);
    // The result is not kept by the test, yet it stays counted as in use until released, which
    // makes three in use here.
    EXPECT_NE(pool.Get(135, 240, true), quarter);  // depth differs
    pool.Release(quarter);
    pool.Release(RenderTexture::Create(4, 4));  // not from the pool: ignored
    // Three were in use, the quarter image was given back and the foreign one changed nothing,
    // leaving two.
    EXPECT_EQ(pool.InUse(), 2);
    // The loop ends kKeepFrames + 1 frames, one more than an idle image is kept. Images still in
    // use do not age out.
    for (int i = 0; i <= RenderTexturePool::kKeepFrames; i++) pool.EndFrame();
    EXPECT_EQ(pool.Free(), 0);
    EXPECT_EQ(pool.InUse(), 2);
    // Sizes below one are raised to one, so a degenerate request still yields a usable image.
    EXPECT_EQ(pool.Get(0, -3, false)->Width(), 1);
}

}  // namespace
}  // namespace engine
