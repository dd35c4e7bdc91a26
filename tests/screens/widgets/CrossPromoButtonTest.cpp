// The promotion tile from the pause screen's template: its flip-book over a sheet of cells on
// real time, the texture window of each cell, an unknown grid shown whole and still, and a
// hidden tile with no picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "screens/level/PauseView.h"
#include "screens/widgets/CrossPromoButton.h"
#include "support/ViewTestSupport.h"

namespace {

class CrossPromoButtonTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        auto* pause = dynamic_cast<PauseView*>(PushNow("UI/Views/Pause"));
        ASSERT_NE(pause, nullptr);
        tile = pause->crossPromoButton.Get();
        ASSERT_NE(tile, nullptr);
        tile->SetContent(0);
    }
    CrossPromoButton* tile = nullptr;
};

TEST_F(CrossPromoButtonTest, AFourByTwoSheetPlaysItsEightCellsInFourTenthsOfASecond) {
    tile->SetGrid({4, 2});
    EXPECT_EQ(tile->GetFrame(), 0);
    EXPECT_EQ(tile->GetTextureWindow(), (engine::Vec4{0.25f, 0.5f, 0, 0.5f})) << "cell 0 is the top-left";
    engine::Time::SetTimeScale(0);  // it runs on real time
    int seen = 0, last = 0;
    for (int i = 0; i < 24; i++) {  // 0.4 s at 60 frames a second
        Tick();
        if (tile->GetFrame() != last) {
            seen++;
            last = tile->GetFrame();
        }
        if (tile->GetFrame() == 5) {
            EXPECT_EQ(tile->GetTextureWindow(), (engine::Vec4{0.25f, 0.5f, 0.25f, 0}));
        }
    }
    EXPECT_GE(seen, 7);
    EXPECT_LE(tile->GetFrame(), 1) << "after the eighth cell it starts again";
}

TEST_F(CrossPromoButtonTest, AGridThatIsNotASheetShowsTheWholeImageStill) {
    struct Case {
        engine::Vec2 size;
        int columns, rows;
    } cases[] = {
        {{4, 2}, 4, 2},
        {{2.5f, 1.5f}, 2, 2},  // half way to the even number
        {{0, 3}, 0, 0},
        {{-1, 2}, 0, 0},
        {{std::numeric_limits<float>::quiet_NaN(), 2}, 0, 0},
        {{std::numeric_limits<float>::infinity(), 2}, 0, 0},
        {{1e9f, 1e9f}, 0, 0},
    };
    for (const Case& c : cases) {
        int columns = -1, rows = -1;
        CrossPromoButton::ReadGrid(c.size, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(rows, c.rows) << c.size.x << " x " << c.size.y;
    }
    tile->SetGrid({std::numeric_limits<float>::quiet_NaN(), 1});
    Tick(30);
    EXPECT_EQ(tile->GetFrame(), 0);
    EXPECT_EQ(tile->GetTextureWindow(), (engine::Vec4{1, 1, 0, 0}));
    EXPECT_TRUE(tile->HasContent()) << "it still shows, and can be pressed";
}

TEST_F(CrossPromoButtonTest, AHiddenTileHasNoPictureAndShowsItsReplacement) {
    tile->Hide();
    EXPECT_FALSE(tile->HasContent());
    EXPECT_FALSE(tile->gameObject()->activeSelf());
    EXPECT_EQ(tile->image->texture(), nullptr);
    tile->OnButtonPressed();
}

}  // namespace
