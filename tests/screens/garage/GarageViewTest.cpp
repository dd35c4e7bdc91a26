// The garage screen over the shipped catalogue and views: it opens on the active car,
// previews a paint, and saves a paint that was paid for in coins or by a reward video; a
// coin price above the balance opens the coin shop instead.
#include <gtest/gtest.h>

#include <string>

#include "GarageScreenRig.h"
#include "flow/CatalogueReader.h"
#include "flow/garage/Garage.h"
#include "screens/garage/GarageView.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/UnlockButton.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

class GarageViewTest : public garagetest::GarageScreenRig {
protected:
    GarageViewTest() : GarageScreenRig("garage-view") {}

    void SetUp() override {
        GarageScreenRig::SetUp();
        if (HasFatalFailure()) return;
        paint = view->paintColorPanel.Get();
        ASSERT_NE(paint, nullptr);
    }

    // Sets the paint price and shows the paint panel with a new hue picked.
    UnlockButton* PickNewHue(const Price& price) {
        Catalogue c = app->GetCatalogue();
        c.gameParams.paintPrice = price;
        app->SetCatalogue(std::move(c));
        paint->Init(view);
        view->ShowPaintColorPanel();
        paint->colorSlider->SetValue(std::fmod(paint->colorSlider->value() + 120, 360));
        return paint->buyButton.Get();
    }

    int SavedColor() const { return app->GetCarSave(view->GetCurrentCarName())->color; }

    CarColorPanel* paint = nullptr;
};

TEST_F(GarageViewTest, OpensOnTheFullViewWithTheActiveCar) {
    EXPECT_EQ(view->GetPanelType(), GarageView::PanelType::NONE);
    EXPECT_EQ(view->GetCurrentCarName(), app->GetActiveCarData()->name);
    EXPECT_EQ(view->GetGarage()->GetCarName(), view->GetCurrentCarName());
    EXPECT_TRUE(view->screenshotButton->activeSelf());
    EXPECT_FALSE(view->customizePanel->activeSelf());
}

TEST_F(GarageViewTest, APaintPaidInCoinsIsSavedAndAPreviewLeftUnpaidIsUndone) {
    app->AddCoin(500, true);
    const int before = SavedColor();
    UnlockButton* buy = PickNewHue(Price{PriceType::COIN, 200});
    ASSERT_TRUE(buy->gameObject()->activeSelf()) << "a pending change shows the price";
    EXPECT_FALSE(paint->ownedButton->activeSelf());

    // Leaving without paying: the saved colour is back on the car and in the save.
    view->HidePanel();
    EXPECT_EQ(SavedColor(), before);

    buy = PickNewHue(Price{PriceType::COIN, 200});
    buy->OnClick();
    EXPECT_EQ(app->GetCoinAmount(), 300);
    EXPECT_NE(SavedColor(), before);
    EXPECT_EQ(SavedColor(), paint->GetCurColor());
    EXPECT_TRUE(paint->ownedButton->activeSelf());
    // Written to the store at once: a fresh read finds it.
    EXPECT_EQ(app->LoadCar(view->GetCurrentCarName())->color, SavedColor());
}

TEST_F(GarageViewTest, AFinishPaidByAVideoIsSaved) {
    app->EnableDebugMode();  // a reward video counts as watched at once
    game->CheckRewardedAds();
    UnlockButton* buy = PickNewHue(Price{PriceType::VIDEO, {}});
    paint->carFinishGroup->SelectTab(static_cast<int>(CarFinishType::MATTE));
    ASSERT_TRUE(buy->gameObject()->activeInHierarchy());
    ASSERT_EQ(buy->GetPriceType(), PriceType::VIDEO);
    ASSERT_TRUE(buy->IsInteractable());
    buy->OnClick();
    const CarSave* save = app->GetCarSave(view->GetCurrentCarName());
    EXPECT_EQ(save->finishType, static_cast<int>(CarFinishType::MATTE));
    EXPECT_EQ(save->color, paint->GetCurColor());
    EXPECT_EQ(app->LoadCar(view->GetCurrentCarName())->finishType, static_cast<int>(CarFinishType::MATTE));
}

TEST_F(GarageViewTest, CoinsShortOpenTheShopOnceAndTakeNothing) {
    app->AddCoin(199, true);
    const int before = SavedColor();
    UnlockButton* buy = PickNewHue(Price{PriceType::COIN, 200});
    buy->OnClick();
    buy->OnClick();  // a second tap while the shop is on its way opens no second one
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->IsReady(); }));
    EXPECT_EQ(app->GetCoinAmount(), 199);
    EXPECT_EQ(SavedColor(), before);
    int shops = 0;
    for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND))
        if (dynamic_cast<ShopView*>(v)) shops++;
    EXPECT_EQ(shops, 1);
}

TEST_F(GarageViewTest, APriceItCannotTakeHidesTheButton) {
    struct Case {
        const char* what;
        Price price;
    };
    for (const Case& c :
         {Case{"negative coins", Price{PriceType::COIN, -50}}, Case{"free", Price{PriceType::FREE, {}}},
          Case{"cash", Price{PriceType::CASH, std::string("1.99")}},
          Case{"coins without a number", Price{PriceType::COIN, std::string("x")}}}) {
        UnlockButton* buy = PickNewHue(c.price);
        EXPECT_FALSE(buy->gameObject()->activeSelf()) << c.what;
        const int coins = app->GetCoinAmount();
        buy->OnClick();
        EXPECT_EQ(app->GetCoinAmount(), coins) << c.what;
        view->HidePanel();
    }
}

TEST_F(GarageViewTest, CloseInTheFullViewOpensTheLastPanel) {
    GarageView::lastCustomizePanelType = GarageView::PanelType::PAINT_COLOR;
    view->Close();
    EXPECT_EQ(view->GetPanelType(), GarageView::PanelType::PAINT_COLOR);
    EXPECT_EQ(view->GetGarage()->GetActiveCameraType(), DriveGame::Garage::CameraType::PAINT_VIEW);
    view->Close();
    ASSERT_TRUE(RunUntil([&] {
        return !UIManager::Instance()->GetActiveView<GarageView>(UILayer::FOREGROUND) &&
               !game->IsGarageFadeRunning();
    }));
    EXPECT_EQ(DriveGame::Garage::Instance(), nullptr) << "the scene goes with the screen";
}

}  // namespace
