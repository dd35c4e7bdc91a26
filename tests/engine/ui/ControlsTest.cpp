// Toggles, toggle groups, sliders, input fields and scroll positions set from code.
#include <SDL.h>

#include <cstdio>

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// Gives each test an event system and a canvas. Control positions are offsets from the canvas
// centre, which lies at (270, 480) on screen, with y growing upwards: a control at {150, 0} is
// tapped at (420, 480).
class ControlsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        events = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // Puts an image on the same object before the control, which gives raycasts something to hit.
    template <class T>
    T* Control(const std::string& name, Vec2 position, Vec2 size) {
        RectTransform* rt = MakeRect(canvas, name, position, size);
        rt->gameObject()->AddComponent<UIImage>();
        return rt->gameObject()->AddComponent<T>();
    }
    // The frame runs between key down and key up, so the press is handled while the key is held.
    // The release is left for a later frame. The cast relies on KeyCode sharing SDL's key values.
    void Key(KeyCode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = static_cast<SDL_Keycode>(k);
        input->ProcessEvent(e);
        e.type = SDL_KEYUP;
        Tick();
        input->ProcessEvent(e);
    }
    EventSystem* events = nullptr;
    Object* canvas = nullptr;
};

// A listener hears a set only if the stored value differs afterwards. Each control gets a set to
// its current value, real changes with repeats, and a set without notice.
TEST_F(ControlsTest, ValueSetsNotifyOnlyOnChange) {
    auto* toggle = Control<Toggle>("Toggle", {0, 300}, {50, 50});
    auto* slider = Control<Slider>("Slider", {0, 200}, {300, 40});
    auto* field = Control<InputField>("Field", {0, 100}, {300, 60});
    std::vector<std::string> heard;
    toggle->onValueChanged.Add([&](bool v) { heard.push_back(v ? "toggle on" : "toggle off"); });
    // Written in tenths to keep the text short: 0.5 is heard as "slider 5" and 1 as "slider 10".
    slider->onValueChanged.Add(
        [&](float v) { heard.push_back("slider " + std::to_string(static_cast<int>(v * 10))); });
    field->onValueChanged.Add([&](const std::string& s) { heard.push_back("field " + s); });

    toggle->SetIsOn(false);  // already off
    slider->SetValue(0);     // already 0
    field->SetText("");      // already empty
    EXPECT_TRUE(heard.empty());

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7);  // clamped to 1
    // The 7 above was stored as 1, so this set changes nothing and adds no entry.
    slider->SetValue(1);
    field->SetText("abc");
    field->SetText("abc");
    EXPECT_EQ(heard, (std::vector<std::string>{"toggle on", "slider 5", "slider 10", "field abc"}));

    heard.clear();
    toggle->SetIsOnWithoutNotify(false);
    slider->SetValueWithoutNotify(0.25f);
    field->SetTextWithoutNotify("xyz");
    // The quiet sets stored their values, as the checks below show, but told no listener.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(field->text(), "xyz");
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; i++) {
        // Centres at x -150, 0 and 150, so the 100-wide boxes don't overlap and a tap reaches one
        // of them.
        t.push_back(Control<Toggle>("T" + std::to_string(i), {-150.0f + 150.0f * static_cast<float>(i), 0},
                                    {100, 100}));
        t.back()->SetGroup(group);
        t.back()->onValueChanged.Add(
            [&heard, i](bool v) { heard.push_back(std::to_string(i) + (v ? "+" : "-")); });
    }
    Tick();  // the group starts: one must be on
    EXPECT_TRUE(t[0]->isOn());
    // Drops whatever was heard while the group picked its first toggle; from here on the list
    // holds the effects of taps.
    heard.clear();

    Tap({270 + 150, 480});  // the third
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    // The order matters to listeners: the toggle going off is heard before the one coming on.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "2+"}));

    heard.clear();
    Tap({270 + 150, 480});  // tapping the one that is on cannot switch it off
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(heard.empty());

    group->allowSwitchOff = true;
    Tap({270 + 150, 480});
    EXPECT_FALSE(t[2]->isOn());
    // With allowSwitchOff set, the same tap that was refused above leaves the group with none on.
    EXPECT_FALSE(group->AnyTogglesOn());

    t[1]->SetIsOnWithoutNotify(true);
    t[0]->SetIsOnWithoutNotify(true);  // turns 1 off, quietly
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[0]});
    // The one entry comes from the tap that switched the third toggle off; neither quiet set added
    // to it, not even for toggle 1, which the group turned off.
    EXPECT_EQ(heard, (std::vector<std::string>{"2-"}));
}

TEST_F(ControlsTest, SliderStepsAndDrags) {
    auto* slider = Control<Slider>("Slider", {0, 0}, {400, 40});  // 70..470 on screen
    RectTransform* fill = MakeRect(slider->gameObject(), "Fill", {0, 0}, {0, 0});
    // Anchors are fractions of the parent, so the right anchor of the fill can stand for the
    // slider's normalized value.
    fill->SetAnchors({0, 0}, {1, 1});
    slider->fillRect = Ref<RectTransform>(fill);
    slider->SetMinValue(-100);
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    struct Case {
        float set;
        float expect;
    };
    // Halves go to the even neighbour: 3.5 gives 4, 2.5 gives 2, -7.5 gives -8. The last two are
    // held to the range.
    const Case cases[] = {{3.4f, 3}, {3.5f, 4}, {2.5f, 2}, {-7.5f, -8}, {150, 100}, {-1000, -100}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expect) << c.set;
    }
    // A quarter of the way from -100 to 100 is -100 + 0.25 * 200 = -50.
    slider->SetNormalizedValue(0.25f);
    EXPECT_EQ(slider->value(), -50);
    EXPECT_EQ(fill->anchorMax().x, 0.25f);

    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    // 100.6 of 400 pixels is 0.2515, which gives -49.7 and rounds to the -50 already there, so
    // nothing is heard.
    Press({70 + 100.6f, 480});  // a quarter of the way, and a little more: -50 (rounded)
    // 300 / 400 = 0.75, which gives -100 + 150 = 50, the one change of this drag.
    MoveTo({70 + 300, 480});    // drags follow from the first movement
    MoveTo({70 + 301, 480});    // 50.5 rounds to 50: no change
    Release({70 + 301, 480});
    EXPECT_EQ(heard, (std::vector<float>{50}));
    // The fill follows the rounded value: the finger stands at 301 / 400 = 0.7525, but 50 is
    // exactly 0.75.
    EXPECT_EQ(fill->anchorMax().x, 0.75f);

    slider->SetInteractable(false);
    Tap({70 + 10, 480});
    // At 10 pixels of 400 an interactable slider would have gone to -95.
    EXPECT_EQ(slider->value(), 50);
}

// Follows one field through several edits, each starting from the text the last one left. The
// steps can't be reordered without recomputing the expected strings.
TEST_F(ControlsTest, IntegerInputFieldTakesDigitsAndOneLeadingMinus) {
    auto* field = Control<InputField>("Field", {0, 0}, {300, 60});
    RectTransform* label = MakeRect(field->gameObject(), "Text", {0, 0}, {280, 50});
    field->textComponent = Ref<Text>(label->gameObject()->AddComponent<Text>());
    field->contentType = ContentType::IntegerNumber;
    std::vector<std::string> changes, ends;
    field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    // The letter is dropped, and so is the minus, because it does not stand first: "12a-3" becomes
    // "123".
    field->SetText("12a-3");  // from code: filtered the same way
    EXPECT_EQ(field->text(), "123");
    changes.clear();

    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    // Focusing puts the caret behind the last character, so typing appends unless the caret is
    // moved.
    EXPECT_EQ(field->caretPosition(), 3);
    // Moves the caret to 0, the one place where a minus is accepted.
    Key(KeyCode::Home);
    events->SubmitText("-");
    Tick();
    // The caret now stands after the minus, so the 4 that survives the filter lands before the 1:
    // "-123" becomes "-4123".
    events->SubmitText("-x4");  // a second minus and a letter are refused
    Tick();
    EXPECT_EQ(field->text(), "-4123");
    Key(KeyCode::End);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "-412");
    EXPECT_EQ(field->textComponent->text(), "-412");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry for each text that differed: the refused characters of "-x4" cause no entries of
    // their own.
    EXPECT_EQ(changes, (std::vector<std::string>{"-123", "-4123", "-412"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"-412"}));

    // Escape goes back to the text the edit began with; a press elsewhere ends an edit.
    Tap({270, 480});
    events->SubmitText("9");
    Tick();
    EXPECT_EQ(field->text(), "-4129");
    // The 9 is undone, yet this still counts as the end of an edit, which is why "-412" appears
    // twice in ends.
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "-412");
    Tap({270, 480});
    events->SubmitText("7");
    Tick();
    // A press at the corner misses the field and takes the focus away, but keeps the text typed so
    // far, unlike Escape.
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"-412", "-412", "-4127"}));

    // A field hidden while it is being edited ends its edit.
    Tap({270, 480});
    events->SubmitText("0");
    Tick();
    // Deactivating keeps the text as well: the typed 0 makes "-4127" into "-41270", and the
    // listener hears it.
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "-41270");
    field->gameObject()->SetActive(true);

    // The limit also holds for text set from code, which is cut after the third character.
    field->characterLimit = 3;
    field->SetText("98765");
    EXPECT_EQ(field->text(), "987");
}

TEST_F(ControlsTest, KeyboardTextReachesTheFocusedInputField) {
    auto* field = Control<InputField>("Field", {0, 0}, {300, 60});
    RectTransform* label = MakeRect(field->gameObject(), "Text", {0, 0}, {280, 50});
    field->textComponent = Ref<Text>(label->gameObject()->AddComponent<Text>());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text buffer has a fixed size; snprintf stays within it and ends the string with a
    // zero.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ab");
    input->ProcessEvent(e);
    Tick();
    // The text is dropped, not kept for later: after the tap the field holds "1ab" and not
    // "ab1ab".
    EXPECT_EQ(field->text(), "") << "no field has the focus";
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    events->SubmitText("1");
    input->ProcessEvent(e);
    Tick();
    EXPECT_EQ(field->text(), "1ab") << "submitted text first, then what was typed";
}

TEST_F(ControlsTest, TypedMarkupIsShownLiterally) {
    auto* field = Control<InputField>("Field", {0, 0}, {300, 60});
    RectTransform* label = MakeRect(field->gameObject(), "Text", {0, 0}, {280, 50});
    auto* text = label->gameObject()->AddComponent<Text>();
    field->textComponent = Ref<Text>(text);
    field->SetText("<color=#FF0000>me</color>");
    EXPECT_FALSE(text->richText());
    // One item for each of the 25 characters, tags included, so the markup was laid out as plain
    // text.
    EXPECT_EQ(text->items().size(), std::string("<color=#FF0000>me</color>").size());
}

// The content is 1000 high in a view of 400, so it can travel 600. Position 1 is the top with y at
// 0, position 0 the bottom with y at 600, and 0.5 is y at 300.
TEST_F(ControlsTest, ScrollPositionSetsMoveTheContentAndNotifyOnce) {
    RectTransform* view = MakeRect(canvas, "View", {0, 0}, {300, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {0, 1000});
    // Hangs the content from the top edge of the view. With the pivot at its own top,
    // anchoredPosition().y is the distance scrolled.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    scroll->content = Ref<RectTransform>(content);
    Tick();
    std::vector<float> heard;
    scroll->onValueChanged.Add([&](Vec2 p) { heard.push_back(p.y); });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);  // at the top

    scroll->SetVerticalNormalizedPosition(1);  // where it is
    Tick();
    EXPECT_TRUE(heard.empty());

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
    Tick();
    // Already at the bottom, so this second set adds no notification to the one expected below.
    scroll->SetVerticalNormalizedPosition(0);
    Tick();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 0, 1e-5f);

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ControlsTest, ElasticEndsGiveAndSpringBack) {
    RectTransform* view = MakeRect(canvas, "View", {0, 0}, {300, 400});  // 280..680 on screen
    // The image lets presses between the rows of an empty list hit the view.
    view->gameObject()->AddComponent<UIImage>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {0, 1000});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    scroll->content = Ref<RectTransform>(content);
    Tick();
    Press({270, 500});
    // The first step gets the drag going; the pull is the 100 pixels from here to 390.
    MoveTo({270, 490});
    MoveTo({270, 390});  // pulls the top of the list 100 down, past its end
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);  // the rubber band gives less than the finger moved
    Release({270, 390});
    // Released past its end, the list has 120 frames to return, and half a unit of rest is
    // tolerated.
    Tick(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

    scroll->movementType = MovementType::Clamped;
    Press({270, 500});
    MoveTo({270, 490});
    MoveTo({270, 390});
    // The same pull as before, but Clamped holds the content at its end even while the finger is
    // down.
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);  // no give at all
    Release({270, 390});
}

}  // namespace
}  // namespace uitest
