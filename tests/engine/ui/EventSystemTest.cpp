// Raycasts, pointer routing, the drag threshold and buttons.
#include <SDL.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// One list for all recorders, so entries from different objects keep the order in which they
// happened. It outlives a single test, so SetUp clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes down the pointer events its object receives. The label tells objects apart and the number
// in brackets tells pointers apart, as in "row.down(0)".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
    DG_COMPONENT("TestPointerRecorder")
public:
    std::string label;
    void OnPointerDown(UIPointerEventData& d) override { Record("down", d); }
    void OnPointerUp(UIPointerEventData& d) override { Record("up", d); }
    void OnPointerClick(UIPointerEventData& d) override { Record("click", d); }
    void Record(const char* what, const UIPointerEventData& d) {
        Calls().push_back(label + "." + what + "(" + std::to_string(d.pointerId) + ")");
    }
};

// Builds a canvas and an event system for each test and works in screen coordinates, so a test can
// place an image and tap it with the same numbers.
class EventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Calls().clear();
        events = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // An image with its centre at screen point p (the canvas is unscaled, its centre at (270, 480)).
    UIImage* ImageAt(Object* parent, const std::string& name, Vec2 p, Vec2 size) {
        // MakeRect takes offsets from the centre of the parent: screen point (200, 400) becomes
        // (-70, -80). This is right only for a parent that is itself centred on the screen.
        RectTransform* rt = MakeRect(parent, name, p - Vec2{270, 480}, size);
        return rt->gameObject()->AddComponent<UIImage>();
    }
    // Brings the canvases up to date first, so objects made or moved since the last frame are hit
    // where they now are.
    std::vector<std::string> HitNames(Vec2 p) {
        Canvas::ForceUpdateCanvases();
        std::vector<std::string> out;
        for (auto& h : events->RaycastAll(p)) out.push_back(h.gameObject->name());
        return out;
    }
    EventSystem* events = nullptr;
    Object* canvas = nullptr;
};

using Names = std::vector<std::string>;

// The canvas order decides first, 5 above 0 above -1. Within a canvas the later sibling lies on
// top, so "Second" comes before "First".
TEST_F(EventSystemTest, RaycastsGoTopmostFirstAcrossAndWithinCanvases) {
    ImageAt(canvas, "Back", {270, 480}, {540, 960});
    ImageAt(canvas, "First", {200, 400}, {100, 100});
    ImageAt(canvas, "Second", {220, 420}, {100, 100});
    Object* over = MakeCanvas("Over", 5);
    ImageAt(over, "Top", {230, 430}, {40, 40});
    Object* under = MakeCanvas("Under", -1);
    ImageAt(under, "Bottom", {230, 430}, {40, 40});
    EXPECT_EQ(HitNames({230, 430}), (Names{"Top", "Second", "First", "Back", "Bottom"}));
    // "First" covers 150..250 by 350..450, while "Second" starts at 170 and 370, so this point
    // misses it.
    EXPECT_EQ(HitNames({160, 360}), (Names{"First", "Back"}));
    EXPECT_EQ(HitNames({600, 100}), Names{});  // off the canvas
}

TEST_F(EventSystemTest, RaycastsRespectMasksGroupsTargetsAndActivity) {
    UIImage* view = ImageAt(canvas, "View", {270, 480}, {200, 200});  // 170..370 x 380..580
    view->gameObject()->AddComponent<RectMask>();
    // A child sticking out of the view to the right.
    UIImage* wide = ImageAt(view->gameObject(), "Wide", {0, 0}, {300, 50});
    // Replaces the offset ImageAt worked out, which does not fit a child: its anchored position
    // counts from the view's centre.
    wide->rectTransform()->SetAnchoredPosition({100, 0});  // 220..520 x 455..505
    EXPECT_EQ(HitNames({300, 480}), (Names{"Wide", "View"}));
    // x = 450 is inside "Wide" (220..520) but beyond the right edge of the view at 370.
    EXPECT_EQ(HitNames({450, 480}), Names{});  // outside the mask: not seen, not hit

    wide->raycastTarget = false;
    EXPECT_EQ(HitNames({300, 480}), (Names{"View"}));
    wide->raycastTarget = true;
    auto* group = view->gameObject()->AddComponent<CanvasGroup>();
    // A group covers its own object and everything below it, so both "View" and "Wide" disappear
    // from the hits.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames({300, 480}), Names{});
    group->blocksRaycasts = true;
    wide->gameObject()->SetActive(false);
    EXPECT_EQ(HitNames({300, 480}), (Names{"View"}));
    view->SetEnabled(false);
    EXPECT_EQ(HitNames({300, 480}), Names{});
}

// The object that is hit need not handle the event. A tap on the icon goes up to the panel, while
// one on the row's image stops at the row, and the panel hears nothing of it.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerUpTheHierarchy) {
    UIImage* panel = ImageAt(canvas, "Panel", {270, 480}, {300, 300});
    panel->gameObject()->AddComponent<Recorder>()->label = "panel";
    // An icon with no handler of its own, and a row with one, each with an image.
    MakeRect(panel->gameObject(), "Icon", {0, 0}, {50, 50})->gameObject()->AddComponent<UIImage>();
    Object* row = MakeRect(panel->gameObject(), "Row", {0, -100}, {200, 50})->gameObject();
    row->AddComponent<Recorder>()->label = "row";
    MakeRect(row, "RowImage", {0, 0}, {200, 50})->gameObject()->AddComponent<UIImage>();

    Tap({270, 480});
    EXPECT_EQ(Calls(), (Names{"panel.down(0)", "panel.up(0)", "panel.click(0)"}));
    Calls().clear();
    // The row sits 100 below the panel's centre: 480 - 100 = 380.
    Tap({270, 380});
    EXPECT_EQ(Calls(), (Names{"row.down(0)", "row.up(0)", "row.click(0)"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClickAndFingersAreSeparatePointers) {
    auto* a = ImageAt(canvas, "A", {100, 100}, {80, 80})->gameObject()->AddComponent<Recorder>();
    a->label = "a";
    auto* b = ImageAt(canvas, "B", {400, 100}, {80, 80})->gameObject()->AddComponent<Recorder>();
    b->label = "b";
    Press({100, 100}, 0);
    Press({400, 100}, 1);
    Release({400, 100}, 0);  // finger 0 lifts over B: A's press ends without a click
    Release({400, 100}, 1);
    // The up of finger 0 goes to "a", which took its press, and not to "b" under the finger. The
    // click needs press and release on the same object, so only finger 1 gets one.
    EXPECT_EQ(Calls(), (Names{"a.down(0)", "b.down(1)", "a.up(0)", "b.up(1)", "b.click(1)"}));
}

TEST_F(EventSystemTest, MouseButtonsArePointersToo) {
    auto* button = ImageAt(canvas, "Button", {270, 480}, {100, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { clicks++; });
    auto mouse = [&](Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        // SDL counts y from the top and the UI from the bottom; at the middle of a 960-high window
        // both give 480.
        e.button.x = 270;  // window coordinates: origin top-left
        e.button.y = 480;
        input->ProcessEvent(e);
        // A frame for every event, so the pressed state can be checked between down and up.
        Tick();
    };
    mouse(SDL_BUTTON_RIGHT, true);
    mouse(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(clicks, 0);  // buttons answer the left button only
    mouse(SDL_BUTTON_LEFT, true);
    EXPECT_TRUE(button->IsPressed());
    mouse(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(EventSystemTest, ClicksArriveOnlyWhileTheButtonIsInteractable) {
    auto* button = ImageAt(canvas, "Button", {270, 480}, {100, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { clicks++; });

    // A whole tap waiting in the input queue when the button is switched off.
    input->InjectTouch(0, TouchPhase::Began, {270, 480});
    input->InjectTouch(0, TouchPhase::Ended, {270, 480});
    // No frame has run since the touches were queued, so the button is already off when they are
    // handled. The state at delivery decides, not the one at input.
    button->SetInteractable(false);
    Tick(3);
    EXPECT_EQ(clicks, 0);

    // Pressed while on, switched off before the release.
    button->SetInteractable(true);
    Press({270, 480});
    // The press was accepted, but the button is asked again on release and refuses the click.
    button->SetInteractable(false);
    Release({270, 480});
    EXPECT_EQ(clicks, 0);

    // A canvas group above that refuses interaction.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    // The button itself is still interactable; the group above it is enough to give it the
    // disabled colour.
    EXPECT_EQ(button->gameObject()->GetComponent<UIImage>()->tint(), button->colors.disabledColor);
    group->interactable = true;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    // Gives the tint a frame to settle after the release before it is compared.
    Tick();
    EXPECT_EQ(button->gameObject()->GetComponent<UIImage>()->tint(), button->colors.normalColor);
}

TEST_F(EventSystemTest, ACanceledTouchEndsThePressWithoutAClick) {
    auto* button = ImageAt(canvas, "Button", {270, 480}, {100, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { clicks++; });
    Press({270, 480});
    EXPECT_TRUE(button->IsPressed());
    input->InjectTouch(0, TouchPhase::Canceled, {270, 480});  // the window lost focus
    Tick();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    // The cancelled touch leaves nothing behind: the same finger can press and click again.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

// Adds a scrolling list whose rows are buttons, so that a press could mean a click or the start of
// a scroll. Ten rows of 100 make 1000 of content in a view of 400.
class ScrollListTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        // A 300 x 400 list (120..420 x 280..680 on screen) of ten 100-high rows.
        UIImage* view = ImageAt(canvas, "List", {270, 480}, {300, 400});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect(view->gameObject(), "Content", {0, 0}, {0, 1000});
        // Stretched across the view and hung from its top edge, so y = 0 is the top of the list
        // and a larger y means scrolled further down.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = Ref<RectTransform>(content);
        for (int i = 0; i < 10; i++) {
            RectTransform* row = MakeRect(content->gameObject(), "Row" + std::to_string(i), {0, 0}, {0, 100});
            row->SetAnchors({0, 1}, {1, 1});
            row->SetPivot({0.5f, 1});
            // Row i has its top at -100 * i, so row 1 covers 100 to 200 below the top of the
            // content.
            row->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
            row->gameObject()->AddComponent<UIImage>();
            auto* b = row->gameObject()->AddComponent<Button>();
            // Captures i by value, so each button reports its own row after the loop has ended.
            b->onClick.Add([this, i] { clicked.push_back(i); });
            buttons.push_back(b);
        }
        Tick();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicked;
};

TEST_F(ScrollListTest, ATapPressesTheRow) {
    Tap({270, 530});  // row 1: 580 down to 480
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollListTest, AMoveWithinTheThresholdIsStillATap) {
    Press({270, 530});
    // 5 across and 5 up is a distance of about 7.07, too short to turn the press into a drag.
    MoveTo({275, 535});  // about 7 pixels
    Release({275, 535});
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollListTest, DraggingARowScrollsTheListAndDoesNotClick) {
    Press({270, 530});
    EXPECT_TRUE(buttons[1]->IsPressed());
    // 15 pixels are enough. The row loses its press here, so the release later on can't click it.
    MoveTo({270, 545});  // past the threshold: the list takes the pointer
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FALSE(buttons[1]->IsPressed());
    MoveTo({270, 585});
    // 585 - 545 = 40: the 15 pixels spent on passing the threshold don't move the list.
    EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-3f);  // follows the finger from where the drag began
    Release({270, 585});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(scroll->isDragging());
    // It coasts on for a while, then stops.
    float released = content->anchoredPosition().y;
    Tick(10);
    // The list keeps the speed of the drag after the release and goes on in the same direction.
    EXPECT_GT(content->anchoredPosition().y, released);
    Tick(600);
    // Compared exactly, because the velocity has to reach zero and not just grow small; otherwise
    // the list would go on creeping.
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
    float rest = content->anchoredPosition().y;
    Tick(5);
    // Five more frames must not shift the content at all.
    EXPECT_EQ(content->anchoredPosition().y, rest);
}

}  // namespace
}  // namespace uitest
