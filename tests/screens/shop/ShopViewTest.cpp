// The coin shop over the shipped catalogue: one button per pack, video packs pressable only
// while a video is ready and granting their coins after one, and never two shops at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CatalogueReader.h"
#include "screens/shop/CoinPackButton.h"
#include "screens/shop/ShopView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

// Opens the shop once in SetUp, trying again both while it loads and after it stands, and gathers
// its pack buttons for the tests. The tests compare those buttons with the application's pack list
// and follow a video pack from refused to paid out. The player record has to be bound before the
// shop is opened, and a change in video availability reaches the buttons only through
// CheckRewardedAds.
class ShopViewTest : public testsupport::HeadlessGameTest {
protected:
    ShopViewTest() : HeadlessGameTest("shop-view") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        testsupport::BindLocalRecord();
        ASSERT_TRUE(ShopView::Open());
        EXPECT_FALSE(ShopView::Open()) << "a second shop while the first is on its way";
        // The predicate also stores the view, so shop is set once the wait succeeds; IsReady makes
        // sure the manager has finished with the push.
        ASSERT_TRUE(RunUntil([&] {
            shop = UIManager::Instance()->GetActiveView<ShopView>(UILayer::FOREGROUND);
            return shop && UIManager::Instance()->IsReady();
        }));
        EXPECT_FALSE(ShopView::Open()) << "a second shop over the first";
        buttons = shop->buttonRoot->GetComponentsInChildren<CoinPackButton>(true);
    }

    // Returns the first pack offering a video, or null when there is none, which callers must
    // check.
    CoinPackButton* VideoPack() const {
        for (CoinPackButton* b : buttons)
            if (b->videoButtonObject->activeSelf()) return b;
        return nullptr;
    }

    ShopView* shop = nullptr;
    std::vector<CoinPackButton*> buttons;
};

TEST_F(ShopViewTest, ListsEveryPackWithItsAmount) {
    ASSERT_EQ(buttons.size(), app->GetCoinPackList().size());
    EXPECT_EQ(buttons[0]->amountText->text(), "+100<sprite index=0>");
    int videoButtons = 0;
    for (CoinPackButton* b : buttons) videoButtons += b->videoButtonObject->activeSelf() ? 1 : 0;
    EXPECT_EQ(videoButtons, 2) << "the store pack offers nothing to buy here";
}

TEST_F(ShopViewTest, AVideoPackGrantsItsCoinsOnlyAfterAWatchedVideo) {
    CoinPackButton* pack = VideoPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->IsVideoButtonInteractable()) << "no video ready";
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse
    // when no video is ready.
    pack->OnVideoClick();
    EXPECT_EQ(app->GetCoinAmount(), 0);

    app->EnableDebugMode();  // a video counts as watched at once
    game->CheckRewardedAds();
    EXPECT_TRUE(pack->IsVideoButtonInteractable()) << "the announcement makes it pressable";
    pack->OnVideoClick();
    // The balance was 0 until now, so the total equals the gain of a single video.
    EXPECT_EQ(app->GetCoinAmount(), pack->GetCoinGain());
    EXPECT_TRUE(pack->IsVideoButtonInteractable());
}

}  // namespace
