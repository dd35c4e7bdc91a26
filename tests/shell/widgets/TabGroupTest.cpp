// Tabs: the template's tab on the first frame, selection and its report, taps (and disabled
// tabs ignoring them), and the group's reset.
#include <vector>

#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "shell/widgets/TabButton.h"
#include "shell/widgets/TabGroup.h"

namespace {

using engine::Color;
using engine::Object;

// Builds a group of three tabs, each with its own panel, and checks how a selection moves between
// them. Two records are kept: selected holds the ids the group reports through OnSelect, and
// raised holds the tabs' own OnActive and OnDeactive events in order. Selections come from the
// starting id, from SelectTab or from taps on screen points, and the colours and panels show the
// outcome.
const Color kActive{1, 0, 0, 1};
const Color kInactive{0, 0, 1, 1};
// Differs from both state colours, so a tab the group never touched can be told from one it made
// inactive.
const Color kBuilt{0.5f, 0.5f, 0.5f, 1};

class TabGroupTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Object* canvas = MakeCanvas();
        MakeEventSystem();
        group = Object::Create("Tabs", canvas)->AddComponent<TabGroup>();
        group->tabActiveColor = kActive;
        group->tabInactiveColor = kInactive;
        group->OnSelect = [this](int id) { selected.push_back(id); };
        for (int i = 0; i < 3; i++) {
            TabButton* tab = MakeTab(canvas, i);
            // A tab's id is its place in this list, so the tabs must be added in order.
            group->tabButtons.emplace_back(tab);
        }
    }
    // Makes a tab that names the group but doesn't add it to the group's list; SetUp does that
    // itself, and the tap test relies on the difference.
    TabButton* MakeTab(Object* parent, int i) {
        // Rectangles are placed from the canvas centre, so half of 540 x 960 is taken off the
        // screen point: tab 0 at {120, 480} goes to {-150, 0}.
        auto* rt =
            MakeRect(parent, "Tab" + std::to_string(i), TabPoint(i) - engine::Vec2{270, 480}, {120, 80});
        rt->gameObject()->AddComponent<engine::UIImage>()->SetColor(kBuilt);
        auto* tab = rt->gameObject()->AddComponent<TabButton>();
        tab->tabGroup = group;
        Object* panel = Object::Create("Panel" + std::to_string(i), parent);
        panel->SetActive(false);
        tab->linkPanel = panel;
        tab->OnActive.Add([this, i] { raised.push_back("on" + std::to_string(i)); });
        tab->OnDeactive.Add([this, i] { raised.push_back("off" + std::to_string(i)); });
        return tab;
    }
    // Screen point of tab i (the canvas is the 540 x 960 screen).
    static engine::Vec2 TabPoint(int i) { return {120.0f + 150.0f * static_cast<float>(i), 480}; }
    // There is no range check, so i must be in the list; after Reset() no index is.
    TabButton* Tab(int i) const { return group->tabButtons[static_cast<size_t>(i)].Get(); }
    Color Background(int i) const { return Tab(i)->background->color(); }
    bool PanelShown(int i) const { return Tab(i)->linkPanel->activeSelf(); }

    TabGroup* group = nullptr;
    std::vector<int> selected;
    std::vector<std::string> raised;
};

TEST_F(TabGroupTest, TemplateTabIsShownOnTheFirstFrameWithoutAReport) {
    // Written straight to the field instead of through SelectTab, as a template would do it. The
    // first frame then raises the tab's own event but makes no report through OnSelect.
    group->activeTabButtonId = 1;
    Tick();
    EXPECT_EQ(Background(1), kActive);
    EXPECT_TRUE(PanelShown(1));
    EXPECT_EQ(Background(0), kBuilt) << "the others are left as built";
    EXPECT_EQ(raised, std::vector<std::string>{"on1"});
    EXPECT_TRUE(selected.empty());
}

TEST_F(TabGroupTest, SelectingSwitchesTabsAndReportsEveryChange) {
    Tick();
    group->SelectTab(0);
    EXPECT_EQ(Background(0), kActive);
    EXPECT_TRUE(PanelShown(0));
    group->SelectTab(0);  // already active: nothing
    group->SelectTab(2);
    EXPECT_EQ(Background(0), kInactive);
    EXPECT_FALSE(PanelShown(0));
    EXPECT_TRUE(PanelShown(2));
    group->SelectTab(-1);
    EXPECT_EQ(Background(2), kInactive);
    EXPECT_FALSE(PanelShown(2));
    EXPECT_EQ(group->activeTabButtonId, -1);
    // The repeated SelectTab(0) adds nothing to either record, and clearing the selection is
    // reported as -1.
    EXPECT_EQ(selected, (std::vector<int>{0, 2, -1}));
    // The old tab is switched off before the new one comes on, and -1 raises only the "off" of tab
    // 2.
    EXPECT_EQ(raised, (std::vector<std::string>{"on0", "off0", "on2", "off2"}));
}

TEST_F(TabGroupTest, TapsSelectEnabledTabsOnly) {
    Tick();
    Tap(TabPoint(1));
    EXPECT_EQ(group->activeTabButtonId, 1);
    group->SetTabEnabled(2, false);
    Tap(TabPoint(2));
    EXPECT_EQ(group->activeTabButtonId, 1) << "a disabled tab ignores taps";
    group->SelectTab(2);
    EXPECT_EQ(group->activeTabButtonId, 2) << "but code can still select it";

    // A button that names the group but is not in its list selects nothing.
    MakeTab(Tab(0)->gameObject()->parent(), 3);
    Tick();
    Tap(TabPoint(3));
    // Tab 2 was active until now, so the tap clears the selection and reports -1, instead of
    // leaving tab 2 as it was.
    EXPECT_EQ(group->activeTabButtonId, -1);
    EXPECT_EQ(selected, (std::vector<int>{1, 2, -1}));
}

TEST_F(TabGroupTest, ResetDestroysTheTabsAndForgetsThem) {
    Tick();
    group->SelectTab(1);
    Object* first = Tab(0)->gameObject();
    // Taken before the reset, since the raw pointer can't be used to ask whether the object still
    // exists.
    engine::Ref<Object> firstRef(first);
    group->Reset();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(group->tabButtons.empty());
    EXPECT_EQ(group->activeTabButtonId, -1);
    // A further frame checks that the group can still run with its list empty.
    Tick();
}

}  // namespace
