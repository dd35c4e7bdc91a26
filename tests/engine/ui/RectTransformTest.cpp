// Anchors, pivots, the canvas scaler and screen-to-local conversion.
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// Runs on the plain UITest fixture, so each test builds its own hierarchy in a fresh world, apart
// from the scaler table, which works on a bare CanvasScaler. The tests set anchors, pivots and
// sizes, then read back rects, local positions and corners. Some read straight after the setters,
// because those results must be up to date at once. Others call Tick first, because following a
// resized parent or applying a canvas scale is checked after a frame.
class RectTransformTest : public UITest {};

// One row of inputs and results. The size is the anchor span times the parent size plus sizeDelta,
// and the rect starts at minus pivot times size. The position is the point between the anchors
// picked by the pivot, plus anchoredPosition.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectRect;      // in the child's own space
    Vec2 expectPosition;  // the child's local position in the parent (parent pivot at the centre)
};

// The parent is 400 x 200 with its pivot at its centre, so its rect is (-200, -100, 400, 200).
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndPosition) {
    // Worked rows: the top-left anchor is (-200, 100) in the parent, and adding (10, -20) gives
    // (-190, 80). "stretched width, bottom" is 400 - 20 = 380 wide and 0 + 30 high, so x starts at
    // -0.5 * 380 = -190, and y is -100 + 10 = -90.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {100, 50},
         {-50, -25, 100, 50},
         {30, -10}},
        {"pivot lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}, {0, 0}},
        {"anchored top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {0, -50, 100, 50},
         {-190, 80}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {5, 0},
         {-40, -20},
         {-180, -90, 360, 180},
         {5, 0}},
        {"stretched width, bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {-20, 30},
         {-190, 0, 380, 30},
         {0, -90}},
        {"half the parent, pivot right",
         {0.5f, 0},
         {1, 1},
         {1, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 200, 200},
         {200, 0}},
    };
    Object* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Parent", {0, 0}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The children of earlier rows stay under the parent. Its size comes from its own
        // sizeDelta, so they do not disturb later rows.
        Object* o = Object::Create(c.name, parent->gameObject());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // No Tick before this: the setters alone must leave the rect and the position current.
        EXPECT_EQ(rt->rect(), c.expectRect);
        Vec3 lp = o->transform().localPosition();
        EXPECT_TRUE(Near({lp.x, lp.y}, c.expectPosition));
    }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentChangesSize) {
    Object* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Parent", {0, 0}, {400, 200});
    RectTransform* child = MakeRect(parent->gameObject(), "Child", {0, 0}, {0, 0});
    // Both anchors go to the parent's upper-right corner and the anchored position stays zero, so
    // the child sits at half the parent's size, (200, 100).
    child->SetAnchors({1, 1}, {1, 1});
    EXPECT_TRUE(
        Near({child->transform().localPosition().x, child->transform().localPosition().y}, {200, 100}));
    // The parent keeps its centre pivot, so its corner moves out to (600 / 2, 300 / 2).
    parent->SetSizeDelta({600, 300});
    Tick();  // the layout pass places the child again
    EXPECT_TRUE(
        Near({child->transform().localPosition().x, child->transform().localPosition().y}, {300, 150}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Object* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Hand", {10, 20}, {50, 50});
    // Writes the transform directly instead of the anchored position. With centre anchors both
    // count from the same point, so the numbers match. Without the write-back the next layout pass
    // would return the rect to (10, 20).
    rt->transform().SetLocalPosition({110, 70, 0});
    EXPECT_TRUE(Near(rt->anchoredPosition(), {110, 70}));
    Tick();  // and the layout pass keeps it there
    EXPECT_TRUE(Near({rt->transform().localPosition().x, rt->transform().localPosition().y}, {110, 70}));
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
    Object* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Parent", {0, 0}, {400, 200});
    RectTransform* rt = MakeRect(parent->gameObject(), "Child", {0, 0}, {10, 10});
    rt->SetAnchors({0, 0}, {1, 0.5f});
    // The anchors span 400 x 100 of the parent, so a size of 150 x 40 needs a sizeDelta of (-250,
    // -60), not (150, 40).
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(rt->rect().width, 150);
    EXPECT_EQ(rt->rect().height, 40);
    EXPECT_EQ(rt->anchorMax(), (Vec2{1, 0.5f}));  // the anchors stay

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 60);
    Vec3 corners[4];
    // Local corners are relative to the child's pivot, so the child's local position must be added
    // to compare with the parent's edge. Corner 2 is the upper right: 200 - 20 = 180.
    rt->GetLocalCorners(corners);
    // Its right edge is 20 from the parent's right edge (x = 200), 60 wide.
    float right = rt->transform().localPosition().x + corners[2].x;
    EXPECT_NEAR(right, 180, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 60, 1e-3f);
}

struct ScalerCase {
    const char* name;
    ScaleMode mode;
    Vec2 reference;
    float match;
    Vec2 screen;
    float expect;
};

TEST_F(RectTransformTest, CanvasScalerFactors) {
    // In ScaleWithScreenSize mode the factor comes from screen over reference on each axis. For
    // 1080 x 960 against 1080 x 1920 these are 1 and 0.5; match 0 takes the width's, match 1 the
    // height's.
    const ScalerCase cases[] = {
        {"constant", ScaleMode::ConstantPixelSize, {1080, 1920}, 0, {540, 960}, 2},  // scaleFactor 2 below
        {"same as reference", ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {1080, 1920}, 1},
        {"half, match width", ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {540, 960}, 0.5f},
        {"reference 540x960 on 1080x1920", ScaleMode::ScaleWithScreenSize, {540, 960}, 1, {1080, 1920}, 2},
        {"wide screen, match width", ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {1080, 960}, 1},
        {"wide screen, match height", ScaleMode::ScaleWithScreenSize, {1080, 1920}, 1, {1080, 960}, 0.5f},
        // Halfway in log space: sqrt(1 * 0.5).
        {"wide screen, halfway",
         ScaleMode::ScaleWithScreenSize,
         {1080, 1920},
         0.5f,
         {1080, 960},
         0.70710678f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasScaler s;
        s.uiScaleMode = c.mode;
        // Set for every row, but only ConstantPixelSize may use it: "half, match width" still
        // expects 0.5.
        s.scaleFactor = 2;
        s.referenceResolution = c.reference;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.screen), c.expect, 1e-5f);
    }
}

TEST_F(RectTransformTest, ScaledCanvasCoversTheScreenAndMapsScreenPoints) {
    renderer.SetScreenSize(1080, 1920);
    Object* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540, 960};
    // The root's size and scale are checked after a frame. Both axes give a factor of 2 here, so
    // the match value cannot affect the result.
    Tick();
    auto* root = canvas->GetComponent<RectTransform>();
    EXPECT_EQ(root->rect().size(), (Vec2{540, 960}));
    EXPECT_EQ(canvas->transform().localScale(), (Vec3{2, 2, 1}));

    // A 100 x 100 box at the canvas's upper-right corner, pivot at its own corner.
    RectTransform* box = MakeRect(canvas, "Box", {0, 0}, {100, 100});
    box->SetAnchors({1, 1}, {1, 1});
    box->SetPivot({1, 1});
    Vec3 corners[4];
    box->GetWorldCorners(corners);
    EXPECT_TRUE(Near({corners[2].x, corners[2].y}, {1080, 1920}));
    // The box is 100 units, or 200 pixels at scale 2: 1080 - 200 = 880 and 1920 - 200 = 1720.
    EXPECT_TRUE(Near({corners[0].x, corners[0].y}, {880, 1720}));

    Vec2 local;
    // The result is in canvas units from the box's pivot: (980 - 1080) / 2 = -50, and the same for
    // y.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {980, 1820}, local));
    EXPECT_TRUE(Near(local, {-50, -50}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {1000, 1900}));
    // 870 is ten pixels left of the box's edge at 880.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {870, 1900}));

    // Turned a quarter turn about its corner, the box covers other pixels: hits
    // follow the rotation.
    box->transform().SetLocalRotation(Quat::Euler(0, 0, 90));
    // The old centre is carried through the transform, so the check does not depend on the
    // direction of the turn. Either way the point lands past the screen's edge, and it must still
    // count as a hit.
    Vec3 p = box->transform().TransformPoint({-50, -50, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {p.x, p.y}));
    // This was the centre before the turn. The box has swung out of its old square entirely, so a
    // test against unrotated bounds would wrongly hit here.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {980, 1820}));
}

}  // namespace
}  // namespace uitest
