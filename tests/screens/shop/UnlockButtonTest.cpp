// The unlock button without a player's record (before the account manager has one): the
// balance counts as 0, so a coin price sends the player to the coin shop and pays nothing.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/UnlockButton.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

class UnlockButtonTest : public testsupport::HeadlessGameTest {
protected:
    UnlockButtonTest() : HeadlessGameTest("unlock-button") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        engine::Object* o = engine::Object::Create("Unlock", platform->world().persistentScene());
        o->SetActive(false);
        auto* b = o->AddComponent<engine::Button>();
        unlock = o->AddComponent<UnlockButton>();
        unlock->button = engine::Ref<engine::Button>(b);
        o->SetActive(true);
        unlock->SetCallback([this] { paid++; });
    }
    UnlockButton* unlock = nullptr;
    int paid = 0;
};

TEST_F(UnlockButtonTest, WithoutARecordACoinPriceOpensTheShopAndPaysNothing) {
    ASSERT_EQ(app->GetUserData(), nullptr);
    unlock->Init(Price{PriceType::COIN, 100});
    ASSERT_TRUE(unlock->gameObject()->activeSelf());
    unlock->OnClick();
    EXPECT_EQ(paid, 0);
    ASSERT_TRUE(RunUntil([] {
        return UIManager::Instance()->IsReady() &&
               UIManager::Instance()->GetActiveView<ShopView>(UILayer::FOREGROUND);
    }));
    // A price of nothing is paid with the nothing there is.
    unlock->Init(Price{PriceType::COIN, 0});
    unlock->OnClick();
    EXPECT_EQ(paid, 1);
}

}  // namespace
