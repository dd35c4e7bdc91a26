// The garage's car, wheel and hat lists over the shipped catalogue and views: a pick is
// previewed, fitted when owned, and stored once it is paid for in coins or by a reward
// video; a car for sale is never made the active car; coins short open the coin shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GarageScreenRig.h"
#include "flow/garage/Garage.h"
#include "screens/garage/CategoryButton.h"
#include "screens/garage/GarageView.h"
#include "screens/shop/ShopView.h"
#include "services/analytics/TrackingManager.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

// Adds to the opened garage screen what the list tests share: finding a tile by id, turning
// catalogue names into ids, and reading back the analytics events a step has sent.
class GaragePanelsTest : public garagetest::GarageScreenRig {
protected:
    GaragePanelsTest() : GarageScreenRig("garage-panels") {}

    void SetUp() override {
        GarageScreenRig::SetUp();
        // A failed ASSERT in the rig's SetUp only returns from that function, so without this
        // check a null view could be used on the next line.
        if (HasFatalFailure()) return;
        car = view->GetCurrentCarName();
    }

    // The tile of `id` in a list panel.
    static ShopItemButton* Tile(const ShopItemListPanel& panel, int id) {
        // Goes through the panel's buttons in order, skipping empty references, and gives null
        // when no tile has the id. The tests use the result directly, so the id must belong to the
        // list shown.
        for (const auto& b : panel.GetItemButtons())
            if (ShopItemButton* t = b.Get(); t && t->GetId() == id) return t;
        return nullptr;
    }
    int WheelId(const std::string& name) const { return app->GetWheelData(name)->id; }
    int HatId(const std::string& name) const { return app->GetHatData(name)->id; }
    int CarId(const std::string& name) const { return app->GetCarData(name)->id; }

    // The names of the analytics events sent since `from` (a queue length taken before).
    static std::vector<std::string> EventsSince(size_t from) {
        std::vector<std::string> names;
        const auto& q = Orvane::SDK::TrackingManager::Instance()->GetQueue();
        // Name and value are joined into one string such as "car_buy=Buggy", so a single vector
        // comparison checks the names, values, order and number of events.
        for (size_t i = from; i < q.size(); ++i) names.push_back(q[i].eventName + "=" + q[i].value);
        return names;
    }
    // Take this just before the step under test. EventsSince uses it as a start index, so events
    // sent during the setup are left out.
    static size_t EventCount() { return Orvane::SDK::TrackingManager::Instance()->GetQueue().size(); }

    int ShopsOpen() const {
        int shops = 0;
        // Looks at the foreground layer alone and tells a shop from other views by its dynamic
        // type.
        for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND))
            if (dynamic_cast<ShopView*>(v)) shops++;
        return shops;
    }

    // Name of the car shown when the test starts. It is a copy, so it stays the same when a test
    // later picks another car.
    std::string car;
};

TEST_F(GaragePanelsTest, AWheelIsPreviewedThenFittedAndSavedOncePaidInCoins) {
    view->ShowWheelPanel();
    ShopWheelPanel* panel = view->wheelPanel.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetItemList().size(), app->GetWheelList().size());
    const int saved = app->GetCarSave(car)->wheel;
    EXPECT_EQ(panel->GetSelectedId(), saved);
    EXPECT_EQ(Tile(*panel, saved)->GetShownStatus(), ShopItemButton::StatusType::UNLOCKED_SELECTED);
    EXPECT_TRUE(panel->ownedButton->activeSelf());

    const int offroad = WheelId("Offroad");
    Tile(*panel, offroad)->SelectItem();
    EXPECT_EQ(panel->nameText->text(), "Offroad");
    EXPECT_EQ(app->GetCarSave(car)->wheel, saved) << "a preview changes no save";
    // GetCarSave reads the save the app holds, while LoadCar reads the stored one. There may be no
    // stored record for the car yet, so both "none" and "still the old wheel" pass.
    const auto unpaid = app->LoadCar(car);
    EXPECT_TRUE(!unpaid || unpaid->wheel == saved);
    UnlockButton* buy = panel->buyButton.Get();
    ASSERT_TRUE(buy->gameObject()->activeSelf());
    EXPECT_FALSE(panel->ownedButton->activeSelf());
    EXPECT_EQ(buy->GetPriceType(), PriceType::COIN);
    EXPECT_EQ(buy->GetPriceValue(), 400);
    // The status joins two facts, owned and selected. The preview moves the selection to Offroad,
    // which is still locked, and leaves the saved wheel unlocked but no longer selected.
    EXPECT_EQ(Tile(*panel, offroad)->GetShownStatus(), ShopItemButton::StatusType::LOCKED_SELECTED);
    EXPECT_EQ(Tile(*panel, saved)->GetShownStatus(), ShopItemButton::StatusType::UNLOCKED);

    app->AddCoin(400, true);
    // Counted after the coins are added, so that only events from the purchase itself are
    // compared.
    const size_t before = EventCount();
    buy->OnClick();
    EXPECT_EQ(app->GetCoinAmount(), 0) << "a price equal to the balance is taken whole";
    // One purchase must send exactly these three events in this order: the buy, the change on the
    // car, then the selection.
    const std::vector<std::string> expected = {"wheel_buy=" + std::to_string(offroad),
                                               "car_wheel_change=" + car,
                                               "wheel_select=" + std::to_string(offroad)};
    EXPECT_EQ(EventsSince(before), expected);
    EXPECT_EQ(app->GetCarSave(car)->wheel, offroad);
    const auto stored = app->LoadCar(car);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->wheel, offroad);
    // Fitting and owning are stored separately, so the wheel must be found in the unlocked list as
    // well as in the wheel field.
    EXPECT_NE(std::find(stored->unlockedWheels.begin(), stored->unlockedWheels.end(), offroad),
              stored->unlockedWheels.end());
    EXPECT_EQ(Tile(*panel, offroad)->GetShownStatus(), ShopItemButton::StatusType::UNLOCKED_SELECTED);
    EXPECT_TRUE(panel->ownedButton->activeSelf());
    EXPECT_FALSE(buy->gameObject()->activeSelf());
}

TEST_F(GaragePanelsTest, AHatPaidByAVideoIsSavedAndTakingItOffIsSavedToo) {
    app->EnableDebugMode();  // a video counts as watched at once
    game->CheckRewardedAds();
    view->ShowHatPanel();
    ShopHatPanel* panel = view->hatPanel.Get();
    ASSERT_NE(panel, nullptr);
    // An id of -1 stands for no hat, both as the panel's selection and in the save's hat field.
    EXPECT_EQ(panel->GetSelectedId(), -1);
    EXPECT_TRUE(panel->unownedButton->activeSelf()) << "no hat picked";
    EXPECT_FALSE(panel->unsetButton->activeSelf());
    EXPECT_FALSE(panel->buyButton->gameObject()->activeSelf());

    const int cone = HatId("Cone");
    Tile(*panel, cone)->SelectItem();
    UnlockButton* buy = panel->buyButton.Get();
    ASSERT_EQ(buy->GetPriceType(), PriceType::VIDEO);
    ASSERT_TRUE(buy->IsInteractable());
    // The preview must not reach the store: either the car has no record yet or its record still
    // has no hat.
    const auto unpaid = app->LoadCar(car);
    EXPECT_TRUE(!unpaid || unpaid->hat == -1);
    buy->OnClick();
    EXPECT_EQ(app->LoadCar(car)->hat, cone);
    EXPECT_TRUE(panel->unsetButton->activeSelf());
    EXPECT_FALSE(panel->unownedButton->activeSelf());

    const size_t before = EventCount();
    panel->OnUnset();
    // Taking a hat off reports the same two events as a change of hat, with -1 as the selected id
    // and no buy event.
    const std::vector<std::string> expected = {"car_hat_change=" + car, "hat_select=-1"};
    EXPECT_EQ(EventsSince(before), expected);
    EXPECT_EQ(app->LoadCar(car)->hat, -1);
    EXPECT_TRUE(panel->unownedButton->activeSelf());
    EXPECT_FALSE(panel->unsetButton->activeSelf());
    // The hat stays the car's: picking it again puts it on without a price.
    Tile(*panel, cone)->SelectItem();
    EXPECT_EQ(app->LoadCar(car)->hat, cone);
    EXPECT_FALSE(buy->gameObject()->activeSelf());
}

// A paid item is written even when fitting it changes nothing (a save whose fitted wheel or
// hat is not among its unlocked ones, as a damaged or older save can be): the payment must
// never be lost to the "nothing changed, nothing saved" rule of the fitting.
TEST_F(GaragePanelsTest, APaymentIsSavedWhenFittingChangesNothing) {
    struct Case {
        const char* what;
        GarageView::PanelType panel;
    };
    for (const Case& c :
         {Case{"wheel", GarageView::PanelType::WHEEL}, Case{"hat", GarageView::PanelType::HAT}}) {
        // Closes the panel left open by the previous pass, so the hat case does not begin with the
        // wheel panel showing.
        view->HidePanel();
        // Works on a copy of the save; nothing changes in the app until SaveCar is called with it.
        CarSave odd = *app->GetCarSave(car);
        const int item = c.panel == GarageView::PanelType::WHEEL ? WheelId("Sport") : HatId("Crown");
        if (c.panel == GarageView::PanelType::WHEEL) {
            odd.wheel = item;
            // Sport is fitted while only Classic is unlocked, so the item is selected yet not
            // owned. Buying it leaves the wheel field as it was and can change only the unlocked
            // list.
            odd.unlockedWheels = {WheelId("Classic")};
        } else {
            odd.hat = item;
            odd.unlockedHats.clear();
        }
        // Saved before the panel is shown, because the panel's selection is expected to come from
        // this record.
        app->SaveCar(car, odd);
        app->AddCoin(1000, true);
        view->ShowPanel(c.panel);
        // The two panels are different classes, so both pointers are cast to their shared base to
        // give the conditional one type.
        ShopItemListPanel* panel = c.panel == GarageView::PanelType::WHEEL
                                       ? static_cast<ShopItemListPanel*>(view->wheelPanel.Get())
                                       : static_cast<ShopItemListPanel*>(view->hatPanel.Get());
        // These two checks prove the odd state was really set up: the item is already selected,
        // but the panel does not count it as owned.
        ASSERT_EQ(panel->GetSelectedId(), item) << c.what;
        ASSERT_FALSE(panel->HasItem(item)) << c.what;
        // Paid without the button's own checks: the panel's part alone.
        panel->OnBuy();
        const auto stored = app->LoadCar(car);
        ASSERT_TRUE(stored) << c.what;
        const auto& unlocked =
            c.panel == GarageView::PanelType::WHEEL ? stored->unlockedWheels : stored->unlockedHats;
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), item), unlocked.end())
            << c.what << ": the paid item is in the stored save";
    }
}

TEST_F(GaragePanelsTest, BrowsingCarsShowsEachOnTheStandAndOnlyOwnedOnesBecomeActive) {
    view->ShowCarPanel();
    ShopCarPanel* panel = view->carPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSelectedId(), CarId(car));

    // A car priced VIP counts as owned: picking it makes it the active car at once.
    Tile(*panel, CarId("Retro"))->SelectItem();
    EXPECT_EQ(view->GetGarage()->GetCarName(), "Retro");
    EXPECT_EQ(app->GetActiveCarData()->name, "Retro");
    EXPECT_TRUE(panel->ownedButton->activeSelf());
    EXPECT_TRUE(view->fullscreenButton->activeSelf());

    // A car for sale is shown with its price and stays someone else's.
    Tile(*panel, CarId("Buggy"))->SelectItem();
    EXPECT_EQ(view->GetGarage()->GetCarName(), "Buggy");
    EXPECT_EQ(view->GetCurrentCarName(), "Buggy");
    // The car on the stand and the active car now differ: browsing moved the view to Buggy, while
    // the active one is still Retro.
    EXPECT_EQ(app->GetActiveCarData()->name, "Retro");
    EXPECT_FALSE(view->fullscreenButton->activeSelf()) << "no full view of a car one does not own";
    EXPECT_EQ(panel->buyButton->GetPriceValue(), 1500);

    // Leaving the car list puts the active car back on the stand.
    view->ShowHatPanel();
    EXPECT_EQ(view->GetCurrentCarName(), "Retro");
    EXPECT_EQ(view->GetGarage()->GetCarName(), "Retro");
    EXPECT_TRUE(panel->GetItemButtons().empty()) << "the car tiles went with the panel";
}

TEST_F(GaragePanelsTest, ACarIsBoughtWithCoinsAndCoinsShortOpenTheShopInstead) {
    view->ShowCarPanel();
    ShopCarPanel* panel = view->carPanel.Get();
    const int buggy = CarId("Buggy");
    Tile(*panel, buggy)->SelectItem();
    UnlockButton* buy = panel->buyButton.Get();

    // One coin below the price of 1500, the nearest balance that must still be refused.
    app->AddCoin(1499, true);
    buy->OnClick();
    // The shop does not open within the click, so frames are run until the view manager is ready
    // before shops are counted.
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->IsReady(); }));
    EXPECT_EQ(ShopsOpen(), 1);
    EXPECT_EQ(app->GetCoinAmount(), 1499);
    EXPECT_FALSE(app->HasCar(buggy));
    UIManager::Instance()->PopView(UILayer::FOREGROUND);
    // The garage's buy button is used again below, so the shop has to be completely gone first.
    ASSERT_TRUE(RunUntil([&] { return UIManager::Instance()->IsReady() && ShopsOpen() == 0; }));

    // 1499 + 1 = 1500, exactly the price, so the same button now buys the car and leaves 0 coins.
    app->AddCoin(1, true);
    const size_t before = EventCount();
    buy->OnClick();
    EXPECT_EQ(app->GetCoinAmount(), 0);
    EXPECT_TRUE(app->HasCar(buggy));
    EXPECT_EQ(app->GetActiveCarData()->name, "Buggy");
    EXPECT_FALSE(app->HasUnsavedUserData()) << "the record holding the car is saved";
    EXPECT_EQ(EventsSince(before), std::vector<std::string>{"car_buy=Buggy"});
    EXPECT_TRUE(view->fullscreenButton->activeSelf());
    EXPECT_EQ(Tile(*panel, buggy)->GetShownStatus(), ShopItemButton::StatusType::UNLOCKED_SELECTED);
}

TEST_F(GaragePanelsTest, EachCarKeepsItsOwnPaintAndFinish) {
    app->EnableDebugMode();  // the paint's video counts as watched at once
    game->CheckRewardedAds();
    // The catalogue is copied, given a video price for paint and set back before the paint panel's
    // Init, so that no coins are needed here.
    Catalogue c = app->GetCatalogue();
    c.gameParams.paintPrice = Price{PriceType::VIDEO, {}};
    app->SetCatalogue(std::move(c));
    CarColorPanel* paint = view->paintColorPanel.Get();
    struct Case {
        const char* car;
        float hue;
        CarFinishType finish;
    };
    const Case cases[] = {{"Coupe", 120, CarFinishType::MATTE}, {"Retro", 240, CarFinishType::METALLIC}};
    std::map<std::string, int> picked;
    // Both cars are painted before either is checked. If the second paint overwrote the first
    // car's record, the loop below would find it.
    for (const Case& k : cases) {
        view->ShowCarPanel();
        Tile(*view->carPanel.Get(), CarId(k.car))->SelectItem();
        ASSERT_EQ(app->GetActiveCarData()->name, k.car);
        paint->Init(view);
        view->ShowPaintColorPanel();
        paint->colorSlider->SetValue(k.hue);
        paint->carFinishGroup->SelectTab(static_cast<int>(k.finish));
        // Noted before paying, so the stored colour is compared with what the panel showed at the
        // time of the purchase.
        picked[k.car] = paint->GetCurColor();
        paint->buyButton->OnClick();
    }
    // With equal colours, a paint shared by both cars would pass unnoticed.
    ASSERT_NE(picked["Coupe"], picked["Retro"]);
    for (const Case& k : cases) {
        const auto stored = app->LoadCar(k.car);
        ASSERT_TRUE(stored) << k.car;
        EXPECT_EQ(stored->finishType, static_cast<int>(k.finish)) << k.car;
        EXPECT_EQ(stored->color, picked[k.car]) << k.car;
    }
}

TEST_F(GaragePanelsTest, TappingTheSelectedTileAgainChangesNothing) {
    view->ShowWheelPanel();
    ShopWheelPanel* panel = view->wheelPanel.Get();
    const int saved = panel->GetSelectedId();
    const size_t before = EventCount();
    Tile(*panel, saved)->SelectItem();
    // Repeats the selection by calling the panel directly, so the rule is checked in the panel too
    // and not only by way of the tile.
    panel->NotifySelectItem(saved);
    EXPECT_TRUE(EventsSince(before).empty());
    EXPECT_EQ(panel->GetSelectedId(), saved);
}

TEST_F(GaragePanelsTest, TheCategoryButtonOfTheShownPanelIsTheActiveOne) {
    auto tab = [&](int i) {
        return view->categoryButtons[static_cast<size_t>(i)]->GetComponent<CategoryButton>();
    };
    for (int i = 0; i < 4; i++) ASSERT_NE(tab(i), nullptr);
    // The hat panel is opened first so that the switch has an active button to clear; afterwards
    // only index 1, the wheel button, may be active.
    view->ShowHatPanel();
    view->ShowWheelPanel();
    for (int i = 0; i < 4; i++) EXPECT_EQ(tab(i)->IsActive(), i == 1) << i;
    view->HidePanel();
    for (int i = 0; i < 4; i++) EXPECT_FALSE(tab(i)->IsActive()) << i;
}

}  // namespace
