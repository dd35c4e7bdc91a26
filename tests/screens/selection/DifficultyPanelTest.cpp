// The difficulty tabs made from the shipped tab template: one per offered difficulty, the
// default's tab (else the first) selected, the owner told once per new selection, and the
// selected tab in its difficulty's colour.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "screens/selection/DifficultyPanel.h"
#include "screens/selection/DifficultyTabButton.h"
#include "support/ViewTestSupport.h"

namespace {

using D = BeatmapDifficulty;

// Keeps the calls in order, so the size tells how often the owner was told and the last entry what
// it was told last.
struct Recorder : DifficultyPanel::IDifficultyPanelCallback {
    std::vector<D> picked;
    void SelectDifficulty(D d) override { picked.push_back(d); }
};

// A difficulty's enum value is its bit position in the mask Init takes; 0x3F sets bits 0 to 5, one
// for each of the six tabs expected. The value must not be negative, as such a shift is undefined.
constexpr int Bit(D d) { return 1 << static_cast<int>(d); }

class DifficultyPanelTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The panel and its TabGroup share one object, and the reference by object and component
        // name joins them when the template is instantiated.
        auto t = engine::Template::FromText(R"({"objects": [{"name": "Panel", "components": [
            {"type": "RectTransform"}, {"type": "TabGroup"},
            {"type": "DifficultyPanel", "tabGroup": {"ref": "Panel:TabGroup"},
             "tabButtonTemplate": {"asset": "UI/Pieces/DifficultyTab"}}]}]})",
                                            "Panel.json");
        ASSERT_TRUE(t);
        engine::Object* o = world->Instantiate(*t);
        ASSERT_NE(o, nullptr);
        panel = o->GetComponent<DifficultyPanel>();
        ASSERT_NE(panel, nullptr);
        // Set before any Init, because Init itself selects a tab and that first selection has to
        // be recorded too.
        panel->SetCallback(&recorder);
    }
    std::vector<D> Tabs() const {
        std::vector<D> out;
        for (DifficultyTabButton* t : panel->GetTabs()) out.push_back(t->GetDifficulty());
        return out;
    }

    DifficultyPanel* panel = nullptr;
    // The panel calls back through this address, so the recorder lives in the fixture beside it
    // and not in a test body.
    Recorder recorder;
};

TEST_F(DifficultyPanelTest, OneTabPerOfferedDifficultyAndTheDefaultOrTheFirstSelected) {
    struct Case {
        int mask;
        D defaultDifficulty;
        std::vector<D> tabs;
        D picked;
    } cases[] = {
        {Bit(D::HARD) | Bit(D::EXPERT), D::NORMAL, {D::HARD, D::EXPERT}, D::HARD},
        {Bit(D::HARD) | Bit(D::EXPERT), D::EXPERT, {D::HARD, D::EXPERT}, D::EXPERT},
        {0x3F,
         D::EXPERT_PLUS,
         {D::EASY, D::NORMAL, D::HARD, D::INSANE, D::EXPERT, D::EXPERT_PLUS},
         D::EXPERT_PLUS},
    };
    // One panel is used for all cases, so each Init must replace the tabs of the one before. In
    // the first case NORMAL is not in the mask and the choice falls to HARD, the first tab.
    for (const Case& c : cases) {
        recorder.picked.clear();
        panel->Init(c.mask, c.defaultDifficulty);
        Tick();  // the old tabs go at the end of the frame
        EXPECT_EQ(Tabs(), c.tabs);
        // Comparing the whole list also proves that Init tells the owner exactly once.
        EXPECT_EQ(recorder.picked, std::vector<D>{c.picked});
    }
}

TEST_F(DifficultyPanelTest, ASecondSelectionOfTheSameTabTellsNobody) {
    panel->Init(Bit(D::EASY) | Bit(D::HARD), D::EASY);
    ASSERT_EQ(recorder.picked.size(), 1u);
    TabGroup* group = panel->tabGroup.Get();
    // SelectTab takes a position among the tabs, not a difficulty. Position 0 is EASY, which Init
    // has already selected; position 1 is HARD, though NORMAL lies between them in the enum.
    group->SelectTab(0);
    EXPECT_EQ(recorder.picked.size(), 1u);
    group->SelectTab(1);
    EXPECT_EQ(recorder.picked, (std::vector<D>{D::EASY, D::HARD}));
}

TEST_F(DifficultyPanelTest, WithNoTabNothingIsSelectedAndNobodyIsTold) {
    panel->Init(0, D::NORMAL);
    EXPECT_TRUE(Tabs().empty());
    // -1 stands for no selection, since 0 is already the first tab.
    EXPECT_EQ(panel->tabGroup->activeTabButtonId, -1);
    EXPECT_TRUE(recorder.picked.empty());
}

TEST_F(DifficultyPanelTest, TheSelectedTabTakesItsDifficultysColourAndTheOthersTheInactiveOne) {
    panel->Init(Bit(D::EASY) | Bit(D::EXPERT_PLUS), D::EASY);
    std::vector<DifficultyTabButton*> tabs = panel->GetTabs();
    ASSERT_EQ(tabs.size(), 2u);
    for (DifficultyTabButton* t : tabs) ASSERT_NE(t->background.Get(), nullptr);
    // The active colours are indexed by difficulty, and EASY is index 0.
    EXPECT_EQ(tabs[0]->background->color(), tabs[0]->activeColors[0]);
    EXPECT_EQ(tabs[1]->background->color(), tabs[1]->inactiveColor);
    EXPECT_EQ(tabs[1]->text->GetText(), "[/s.DIFFICULTY_EXPERT_PLUS]");

    // A difficulty past the colours takes the last; with no colours a shown tab stays inactive.
    tabs[1]->activeColors = {engine::Color(1, 0, 0), engine::Color(0, 0, 1)};
    // The new colours take effect at the next selection. With two of them the last index is 1, and
    // EXPERT_PLUS lies beyond it, so the tab turns blue.
    panel->tabGroup->SelectTab(1);
    EXPECT_EQ(tabs[1]->background->color(), engine::Color(0, 0, 1));
    tabs[0]->activeColors.clear();
    // Tab 1 is selected at this point, so this is a real change of tab and the colour is worked
    // out again.
    panel->tabGroup->SelectTab(0);
    EXPECT_EQ(tabs[0]->background->color(), tabs[0]->inactiveColor);
}

TEST(DifficultyTabButtonText, EachDifficultyHasItsTextIdAndAnyOtherValueNone) {
    EXPECT_EQ(DifficultyTabButton::GetTextId(D::EASY), "DIFFICULTY_EASY");
    EXPECT_EQ(DifficultyTabButton::GetTextId(D::EXPERT_PLUS), "DIFFICULTY_EXPERT_PLUS");
    EXPECT_EQ(DifficultyTabButton::GetTextId(D::UNKNOWN), "");
    EXPECT_EQ(DifficultyTabButton::GetTextId(static_cast<D>(9)), "");
}

}  // namespace
