// A shop tile against a panel of our own: the overlay follows ownership and selection, a
// reused tile shows its new item's overlay, and a tap tells the panel only once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "screens/shop/ShopItemButton.h"
#include "support/HeadlessGame.h"

namespace {

class FakeParent : public ShopItemButton::IParent {
public:
    std::set<int> owned;
    std::vector<int> selected;
    void NotifySelectItem(int id) override { selected.push_back(id); }
    std::shared_ptr<engine::Texture> GetItemIcon(int) override { return nullptr; }
    bool HasItem(int id) override { return owned.count(id) > 0; }
    std::string GetItemName(int id) override { return "item " + std::to_string(id); }
};

class ShopItemButtonTest : public testsupport::HeadlessGameTest {
protected:
    ShopItemButtonTest() : HeadlessGameTest("shop-item") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        engine::Object* o = engine::Object::Create("Tile", platform->world().persistentScene());
        tile = o->AddComponent<ShopItemButton>();
        // The position in statusPanels is the numeric value of the status, which lets Shown and
        // the expected values be compared as plain numbers.
        for (size_t i = 0; i < tile->statusPanels.size(); ++i) {
            engine::Object* p = engine::Object::Create("Status" + std::to_string(i), o->scene());
            p->transform().SetParent(&o->transform());
            // Hidden from the start, so an overlay found active was switched on by the tile.
            p->SetActive(false);
            tile->statusPanels[i] = engine::Ref<ShopItemStatusPanel>(p->AddComponent<ShopItemStatusPanel>());
        }
    }

    // The overlays shown now, by status number.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < tile->statusPanels.size(); ++i)
            if (tile->statusPanels[i]->gameObject()->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    // The tile is handed this object's address, so it must live for as long as the tile is used.
    FakeParent parent;
    ShopItemButton* tile = nullptr;
};

TEST_F(ShopItemButtonTest, ShowsTheOneOverlayOfItsItemsStatusAlsoWhenReused) {
    using S = ShopItemButton::StatusType;
    // Item 2 is owned and item 1 is not, so the id decides between locked and unlocked in each
    // row.
    parent.owned = {2};
    struct Case {
        int id;
        bool selected;
        S status;
    };
    // In this order the tile is reused: each row follows the state the last one left.
    for (const Case& c : {Case{1, false, S::LOCKED}, Case{2, false, S::UNLOCKED},
                          Case{2, true, S::UNLOCKED_SELECTED}, Case{1, true, S::LOCKED_SELECTED},
                          Case{2, true, S::UNLOCKED_SELECTED}, Case{1, false, S::LOCKED}}) {
        tile->Init(&parent, c.id, c.selected);
        EXPECT_EQ(tile->GetShownStatus(), c.status) << c.id << (c.selected ? " selected" : "");
        // Compares the whole list, so an overlay left over from the row before fails just as a
        // missing one does.
        EXPECT_EQ(Shown(), std::vector<int>{static_cast<int>(c.status)}) << c.id;
    }
}

TEST_F(ShopItemButtonTest, ATapSelectsOnceAndOwnershipChangesShowOnRefresh) {
    tile->Init(&parent, 3, false);
    tile->SelectItem();
    tile->SelectItem();
    // The list keeps repeats, so a second report would show as {3, 3}.
    EXPECT_EQ(parent.selected, std::vector<int>{3}) << "a tap on the selected tile only plays the sound";
    EXPECT_EQ(tile->GetShownStatus(), ShopItemButton::StatusType::LOCKED_SELECTED);
    parent.owned = {3};
    // The panel does not announce a change in ownership; the tile asks again only when it is
    // refreshed.
    tile->UpdateStatusPanel();
    EXPECT_EQ(Shown(), std::vector<int>{static_cast<int>(ShopItemButton::StatusType::UNLOCKED_SELECTED)});
    tile->SetSelected(false);
    EXPECT_EQ(Shown(), std::vector<int>{static_cast<int>(ShopItemButton::StatusType::UNLOCKED)});
}

}  // namespace
