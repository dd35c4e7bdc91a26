// The text sizer: controlled axes take the text's size within the bounds plus padding, an
// axis left alone is measured at its size, and nothing is refitted while nothing changed.
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "shell/widgets/TextSizer.h"

namespace {

using engine::Object;

using engine::RectTransform;
using engine::Vec2;
// Fits a box and the label inside it to texts of known kinds and compares the sizes that result.
// Make() builds the pair, fits it once and runs a frame; a test then changes the text, the box or
// the sizer's settings and ticks again to see whether a new fit follows. This text is long enough
// to reach the maximum width on one line and to need several lines at 400.
const std::string kLong =
    "A long line of words that is far wider than any box it could be put in, and then some more words again";

class TextSizerTest : public uitest::UITest {
protected:
    // Box (sizer, 400 x 100) > Label (text, 400 x 100).
    TextSizer* Make(TextSizer::Mode axes, const std::string& text, Vec2 padding, Vec2 minSize = {0, 0},
                    bool wrapping = true) {
        // Each call builds a new canvas and points box and label at the new pair, so after a
        // second Make() in one test Size() no longer measures the first.
        Object* canvas = MakeCanvas();
        box = MakeRect(canvas, "Box", {0, 0}, {400, 100});
        label = MakeRect(box->gameObject(), "Label", {0, 0}, {400, 100});
        engine::Text* t = label->gameObject()->AddComponent<engine::Text>();
        t->SetText(text);
        t->SetFontSize(30);
        t->SetWrapping(wrapping);
        auto* sizer = box->gameObject()->AddComponent<TextSizer>();
        sizer->Text = t;
        sizer->ControlAxes = axes;
        sizer->Padding = padding;
        sizer->MinSize = minSize;
        sizer->Refresh();
        Tick();
        return sizer;
    }
    Vec2 Size(RectTransform* r) const { return r->rect().size(); }
    RectTransform* box = nullptr;
    RectTransform* label = nullptr;
};

TEST_F(TextSizerTest, HorizontalNeverGrowsPastMaxSizeAndLeavesTheHeight) {
    TextSizer* sizer = Make(TextSizer::Mode::Horizontal, kLong, {20, 10}, {0, 0}, false);
    // Without wrapping the line is wider than the sizer's starting maximum of 1000. The padding of
    // 20 is added after that bound, which gives 1020 for box and label alike.
    EXPECT_FLOAT_EQ(Size(box).x, 1000 + 20);
    EXPECT_FLOAT_EQ(Size(label).x, 1000 + 20);
    EXPECT_FLOAT_EQ(Size(box).y, 100);

    label->gameObject()->GetComponent<engine::Text>()->SetText("Hi");
    Tick();
    EXPECT_GT(Size(box).x, 20);
    EXPECT_LT(Size(box).x, 120) << "a short text gives a narrow box";
    // From here only the box follows the text: it grows for "Hi there" while the label keeps the
    // width fitted to "Hi".
    sizer->ResizeTextObject = false;
    label->gameObject()->GetComponent<engine::Text>()->SetText("Hi there");
    Tick();
    EXPECT_GT(Size(box).x, Size(label).x) << "the text's own rectangle is left alone";
}

TEST_F(TextSizerTest, VerticalWrapsAtTheCurrentWidthAndMinimumsHold) {
    Make(TextSizer::Mode::Vertical, kLong, {20, 10});
    EXPECT_FLOAT_EQ(Size(box).x, 400);
    const float wrapped = Size(box).y;
    EXPECT_GT(wrapped, 100) << "the long text wraps into several lines";

    // "Hi" is smaller than both minimums, so these decide the size. Padding comes on top, giving
    // 320 x 90, less than the 400 x 100 the box began with.
    Make(TextSizer::Mode::Both, "Hi", {20, 10}, {300, 80});
    EXPECT_FLOAT_EQ(Size(box).x, 300 + 20);
    EXPECT_FLOAT_EQ(Size(box).y, 80 + 10);
}

TEST_F(TextSizerTest, RefitsOnlyWhenTextSizeOrAxesChange) {
    TextSizer* sizer = Make(TextSizer::Mode::Horizontal, "Hello", {0, 0});
    const float fitted = Size(box).x;
    // Resized from outside: fitted again.
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700);
    Tick();
    EXPECT_FLOAT_EQ(Size(box).x, fitted);
    // The same resize to 700 now has to stay, as the sizer no longer controls the width.
    sizer->ControlAxes = TextSizer::Mode::None;
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700);
    Tick();
    EXPECT_FLOAT_EQ(Size(box).x, 700) << "no axis controlled";
}

}  // namespace
