// Layout groups, size fitters and layout elements.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class LayoutTest : public UITest {
protected:
    // Child i's rectangle in the group's space (x min, y min, width, height).
    static Rect InParent(RectTransform* child) {
        // rect() is measured from the child's own pivot, and localPosition puts that pivot in the
        // group's space, so their sum is the rectangle there. A 50 x 20 child with a centre pivot
        // at (-120, 35) has the rect (-25, -10, 50, 20) and gives (-145, 25, 50, 20). Scale and
        // rotation are not taken into account.
        Rect r = child->rect();
        Vec3 p = child->transform().localPosition();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }
};

struct LineCase {
    const char* name;
    bool vertical;
    // Each flag is set for width and height alike, so a case cannot control one axis and leave the
    // other.
    bool control, expand;
    TextAnchor alignment;
    float spacing;
    // In the order left, right, top, bottom: {5, 0, 5, 0} moves the first case 5 in from the left
    // and 5 down from the top.
    RectOffset padding;
    // Three children with these sizes (used as-is without control) and layout sizes.
    Vec2 sizes[3];
    float flexible[3];  // along the line; -1 for none
    Rect expect[3];     // in the group's space; the group is 300 x 100 (or 100 x 300), pivot centre
};

TEST_F(LayoutTest, HorizontalAndVerticalGroupsPlaceTheirChildren) {
    // The line is aligned as one block. Centred, it is 50 + 60 + 70 + 2 * 10 = 200 long, so it
    // starts at -100 and the next child at -100 + 50 + 10 = -40. For lower right the last child
    // rests on the padding at -150 + 10 = -140, and the one above it starts at -140 + 40 + 5 =
    // -95.
    const LineCase cases[] = {
        {"horizontal, own sizes, upper left",
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         10,
         {5, 0, 5, 0},
         {{50, 20}, {60, 30}, {70, 40}},
         {-1, -1, -1},
         {{-145, 25, 50, 20}, {-85, 15, 60, 30}, {-15, 5, 70, 40}}},
        {"horizontal, own sizes, middle centre",
         false,
         false,
         false,
         TextAnchor::MiddleCenter,
         10,
         {},
         {{50, 20}, {60, 30}, {70, 40}},
         {-1, -1, -1},
         {{-100, -10, 50, 20}, {-40, -15, 60, 30}, {30, -20, 70, 40}}},
        {"horizontal, controlled and expanded share the width",
         false,
         true,
         true,
         TextAnchor::UpperLeft,
         0,
         {},
         {{50, 20}, {60, 30}, {70, 40}},
         {-1, -1, -1},
         // preferred 0 each (no layout elements say otherwise), all the room shared equally
         {{-150, -50, 100, 100}, {-50, -50, 100, 100}, {50, -50, 100, 100}}},
        {"horizontal, controlled, flexible weights",
         false,
         true,
         false,
         TextAnchor::UpperLeft,
         0,
         {},
         {{50, 20}, {60, 30}, {70, 40}},
         {1, 2, -1},
         // the 300 goes 1 : 2 to the flexible ones; the third keeps its preferred 0,
         // across as well as along
         {{-150, -50, 100, 100}, {-50, -50, 200, 100}, {150, 50, 0, 0}}},
        {"vertical, own sizes, lower right",
         true,
         false,
         false,
         TextAnchor::LowerRight,
         5,
         {0, 0, 0, 10},
         {{50, 20}, {60, 30}, {70, 40}},
         {-1, -1, -1},
         {{0, -60, 50, 20}, {-10, -95, 60, 30}, {-20, -140, 70, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object* canvas = MakeCanvas(c.name);
        Vec2 groupSize = c.vertical ? Vec2{100, 300} : Vec2{300, 100};
        RectTransform* group = MakeRect(canvas, "Group", {0, 0}, groupSize);
        // Held by the common base, so the settings below are written once for both directions.
        HorizontalOrVerticalLayoutGroup* g = nullptr;
        if (c.vertical)
            g = group->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            g = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        g->childAlignment = c.alignment;
        g->spacing = c.spacing;
        g->padding = c.padding;
        RectTransform* kids[3];
        for (int i = 0; i < 3; i++) {
            // Children start out on the same spot, so a group that did nothing would fail the
            // comparison.
            kids[i] = MakeRect(group->gameObject(), "Child" + std::to_string(i), {0, 0}, c.sizes[i]);
            if (c.flexible[i] >= 0) {
                // A weight of -1 adds no element at all, which leaves that child at its preferred
                // 0. The others also get a weight of 1 across the line, which makes them fill the
                // group's 100 there.
                auto* le = kids[i]->gameObject()->AddComponent<LayoutElement>();
                (c.vertical ? le->flexibleHeightValue : le->flexibleWidthValue) = c.flexible[i];
                (c.vertical ? le->flexibleWidthValue : le->flexibleHeightValue) = 1;
            }
        }
        Tick();
        for (int i = 0; i < 3; i++) EXPECT_EQ(InParent(kids[i]), c.expect[i]) << "child " << i;
        // The canvas is destroyed and one more tick run before the next case builds its own, so
        // cases do not pile up in one world.
        Object::Destroy(canvas);
        Tick();
    }
}

// The group's top is at 150, so A spans 150 to 100 and B must start at 100. If either middle child
// took its 50, B would start at 50 and the preferred height would be more than 50 + 50 = 100.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    Object* canvas = MakeCanvas();
    RectTransform* group = MakeRect(canvas, "Group", {0, 0}, {100, 300});
    auto* g = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    // With expansion on, the 200 left over from the group's 300 would be shared out and B would no
    // longer touch A.
    g->childForceExpandHeight = false;
    RectTransform* a = MakeRect(group->gameObject(), "A", {0, 0}, {100, 50});
    RectTransform* hidden = MakeRect(group->gameObject(), "Hidden", {0, 0}, {100, 50});
    RectTransform* ignored = MakeRect(group->gameObject(), "Ignored", {0, 0}, {100, 50});
    RectTransform* b = MakeRect(group->gameObject(), "B", {0, 0}, {100, 50});
    // Two separate ways out of the layout: this object is inactive, while the next stays active
    // and opts out through its element.
    hidden->gameObject()->SetActive(false);
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Tick();
    EXPECT_EQ(InParent(a).yMax(), 150);
    EXPECT_EQ(InParent(b).yMax(), 100);  // right below A
    EXPECT_EQ(g->preferredHeight(), 100);
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    // Columns or rows, depending on the constraint; the flexible case passes 0 because it works
    // the number out from the width.
    int count;
    GridCorner corner;
    GridAxis axis;
    int children;
    Vec2 expectLast;  // lower-left corner of the last child in the group's space
    Vec2 expectPreferred;
};

// The group is 250 x 250 with cells of 50 x 40 and spacing 10.
TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAxis) {
    // A column step is 50 + 10 and a row step 40 + 10, from the top left at (-125, 125). Flexible:
    // 4 columns take 230 of the 250, so index 5 is at x = -125 + 60 = -65 and y = 125 - 50 - 40 =
    // 35. Its preferred width, 3 * 50 + 2 * 10 = 170, is that of three columns, so it does not
    // follow the four actually placed. The start corner changes the order inside the block, not
    // the block's place: from the upper right, two columns still sit at -125 and -65, and the
    // third child opens row 1 at -65.
    const GridCase cases[] = {
        // 250 wide fits 4 columns of 60; child 6 (index 5) is row 1, column 1.
        {"flexible",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         6,
         {-65, 35},
         {170, 90}},
        {"three columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         7,
         {-125, -15},
         {170, 140}},
        {"two rows, filled by columns",
         GridConstraint::FixedRowCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         5,
         {-5, 85},
         {170, 90}},
        {"from the upper right",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         3,
         {-65, 35},
         {110, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object* canvas = MakeCanvas(c.name);
        RectTransform* group = MakeRect(canvas, "Grid", {0, 0}, {250, 250});
        auto* g = group->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {50, 40};
        g->spacing = {10, 10};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        RectTransform* last = nullptr;
        // The cells are made 10 x 10 on purpose, so the 50 x 40 checked below can come only from
        // the grid. The last child is enough to check, as its place depends on the column count,
        // the corner and the fill axis together.
        for (int i = 0; i < c.children; i++) last = MakeRect(group->gameObject(), "Cell", {0, 0}, {10, 10});
        Tick();
        Rect r = InParent(last);
        EXPECT_TRUE(Near(r.min(), c.expectLast));
        EXPECT_EQ(r.size(), (Vec2{50, 40}));
        EXPECT_TRUE(Near({g->preferredWidth(), g->preferredHeight()}, c.expectPreferred));
        Object::Destroy(canvas);
        Tick();
    }
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListWithItsRows) {
    Object* canvas = MakeCanvas();
    RectTransform* content = MakeRect(canvas, "Content", {0, 0}, {0, 10});
    // Anchored to both sides of the canvas's top edge: with a size delta of 0 the width follows
    // the canvas, and with the pivot at the top, added height extends downward.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The rows are made with zero size, so the group must control their height for the preferred
    // 30 to reach them.
    g->childControlHeight = true;
    g->childControlWidth = true;
    g->childForceExpandHeight = false;
    g->spacing = 4;
    g->padding = {0, 0, 6, 6};
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // Height alone is fitted; the width stays with the anchors.
    fitter->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 5; i++) {
        RectTransform* row = MakeRect(content->gameObject(), "Row", {0, 0}, {0, 0});
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 30;
    }
    Tick();
    // Top padding, five rows, the four gaps between them and bottom padding: 6 + 150 + 16 + 6 =
    // 178.
    EXPECT_EQ(content->rect().height, 6 + 5 * 30 + 4 * 4 + 6);
    EXPECT_EQ(content->rect().width, 540);  // stretched across the canvas
    // A sixth row, made this frame, counts at the next layout pass.
    MakeRect(content->gameObject(), "Row", {0, 0}, {0, 0})
        ->gameObject()
        ->AddComponent<LayoutElement>()
        ->preferredHeightValue = 30;
    // Runs the layout at once, without a tick, so the new height can be read in the same frame: 6
    // + 180 + 20 + 6 = 212.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(content->rect().height, 6 + 6 * 30 + 5 * 4 + 6);
}

TEST_F(LayoutTest, LayoutElementOverridesAndTextReportsItsSize) {
    Object* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Label", {0, 0}, {200, 50});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("Hello");
    // The width depends on the font, so it is held to a range and then used as the expected value
    // itself.
    float natural = text->preferredWidth();
    EXPECT_GT(natural, 40);
    EXPECT_LT(natural, 150);
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    Tick();
    EXPECT_NEAR(rt->rect().width, natural, 1e-3f);
    // A layout element outranks the text.
    rt->gameObject()->AddComponent<LayoutElement>()->preferredWidthValue = 321;
    Tick();
    // 321 is neither the starting width of 200 nor within the text's range, so no other source
    // could give it by chance.
    EXPECT_EQ(rt->rect().width, 321);
}

}  // namespace
}  // namespace uitest
