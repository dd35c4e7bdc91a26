// The screens no flow of the game opens, pushed from their shipped templates: the failed
// revive's choice, the closeable notice and the picture viewer's share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "LevelScreenRig.h"
#include "engine/render/Texture.h"
#include "engine/store/Folders.h"
#include "screens/level/PictureView.h"
#include "screens/level/PlayApartView.h"
#include "screens/level/ReviveFailView.h"
#include "support/TempDataFolder.h"

namespace leveltest {
namespace {

// Adds to the level rig a check that the screen has closed.
class NoticeViewsTest : public LevelScreenTest {
protected:
    // Closing takes frames, so the manager is first run until it is ready. A negative result,
    // meaning it did not get there, counts as not empty.
    bool Empty() { return RunUntilReady() >= 0 && manager->IsLayerEmpty(UILayer::FOREGROUND); }
};

TEST_F(NoticeViewsTest, TheFailedReviveLosesOrLeavesOnlyOnceALevelIsLinked) {
    auto* v = dynamic_cast<ReviveFailView*>(PushNow("UI/Views/ReviveFail"));
    ASSERT_NE(v, nullptr);
    // With no level linked there is nobody to tell about the loss, so the press must leave the
    // view open.
    v->OnCloseClick();
    EXPECT_FALSE(Empty());
    v->LinkLevel(*level);
    v->OnCloseClick();
    EXPECT_EQ(level->failed, 1);
    EXPECT_TRUE(Empty());

    v = dynamic_cast<ReviveFailView*>(PushNow("UI/Views/ReviveFail"));
    ASSERT_NE(v, nullptr);
    v->LinkLevel(*level);
    v->OnBackClick();
    // The count is still 1 from the first view: leaving for the song list does not also report a
    // failed revive.
    EXPECT_EQ(level->failed, 1);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "BackToPlaylist"), host.calls.end());
    EXPECT_TRUE(Empty());
}

TEST_F(NoticeViewsTest, TheNoticeCloses) {
    auto* v = dynamic_cast<PlayApartView*>(PushNow("UI/Views/PlayApart"));
    ASSERT_NE(v, nullptr);
    v->OnClose();
    // The second close comes before any frame has run, while the first is still in progress, and
    // must do no harm.
    v->OnClose();
    EXPECT_TRUE(Empty());
}

TEST_F(NoticeViewsTest, ThePictureIsSharedAsAFileTopRowFirst) {
    testsupport::TempDataFolder folder("picture-view");
    auto* v = dynamic_cast<PictureView*>(PushNow("UI/Views/Picture"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Share(), "") << "nothing to share yet";
    // Two rows, bottom first: red below, blue above.
    auto t = engine::Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    ASSERT_TRUE(t);
    v->Init(t, "garage");
    EXPECT_EQ(v->rawImage->texture(), t);
    const std::string path = v->Share();
    ASSERT_EQ(path, engine::Folders::TemporaryCache() + "/SharedPicture.png");
    auto back = engine::Texture::Load(path);
    ASSERT_TRUE(back);
    // Two pixels of four bytes each, bottom row first. Byte 0 is the red of the bottom pixel and
    // byte 6, which is 4 + 2, the blue of the top one. If writing and reading disagreed on the row
    // order, both would read 0.
    const auto& px = back->Pixels();
    ASSERT_EQ(px.size(), 8u);
    EXPECT_EQ(px[0], 255) << "the file reads back as the texture was";
    EXPECT_EQ(px[6], 255);
    v->Close();
    EXPECT_TRUE(Empty());
}

}  // namespace
}  // namespace leveltest
