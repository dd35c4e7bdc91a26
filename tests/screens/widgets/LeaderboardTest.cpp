// The leaderboard widget with the shipped row template: rows filled from a board's entries
// and blanked past them, rank sprites for the first ranks, the player's row highlighted, and
// other players' names shown as written and cut to length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "screens/widgets/Leaderboard.h"
#include "support/ViewTestSupport.h"

namespace {

using Orvane::Accounts::LeaderboardUserScore;

// The fixture builds a five-row board from inline JSON, with each row made from the named entry
// template. Tests then drive either the whole board through Clear, Populate and Request, or one
// row through Setup, and read the result back from the row's own widgets. Tests that touch rows
// call Clear first, because they count on it to leave exactly totalEntries rows. Row indexes start
// at zero, while the rank a player sees starts at one.
class LeaderboardTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        auto t = engine::Template::FromText(R"({"objects": [{"name": "Board", "components": [
            {"type": "RectTransform"},
            {"type": "Leaderboard", "totalEntries": 5, "entryTemplate": {"asset": "UI/Pieces/LeaderboardRow"}}]}]})",
                                            "Board.json");
        ASSERT_TRUE(t);
        board = world->Instantiate(*t)->GetComponent<Leaderboard>();
        ASSERT_NE(board, nullptr);
    }
    // Sets just the three fields the rows are checked against; the others keep their defaults.
    static LeaderboardUserScore Entry(const std::string& id, int score, const std::string& name) {
        LeaderboardUserScore s;
        s.userId = id;
        s.score = score;
        s.userName = name;
        return s;
    }
    // The bounds-checked at() makes a missing row fail the test with an exception instead of
    // reading past the vector.
    LeaderboardEntry* Row(size_t i) const { return board->GetEntries().at(i).Get(); }

    Leaderboard* board = nullptr;
};

TEST_F(LeaderboardTest, ThreeEntriesFillThreeRowsAndLeaveTheRestBlank) {
    board->Clear();
    ASSERT_EQ(board->GetEntries().size(), 5u);
    auto sprite = std::make_shared<engine::Sprite>();
    // Three sprites per row fix the limit between picture and number at index 3, whatever the row
    // template holds. The sprite can be blank because the test looks at which object is active,
    // not at the image.
    for (size_t i = 0; i < 5; i++) Row(i)->rankSprites = {sprite, sprite, sprite};
    const std::vector<LeaderboardUserScore> top{Entry("a", 900, "Ann"), Entry("b", 800, "Bo"), Entry("c", 700, "Cy")};
    // The entries go in by pointer because null is a legal argument too, standing for no result.
    board->Populate(&top);
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(Row(i)->nameText->text(), top[i].userName);
        EXPECT_EQ(Row(i)->scoreText->text(), std::to_string(top[i].score));
        EXPECT_TRUE(Row(i)->rankImage->gameObject()->activeSelf()) << "rank " << i + 1 << " has its sprite";
        EXPECT_FALSE(Row(i)->rankText->gameObject()->activeSelf());
    }
    for (size_t i = 3; i < 5; i++) {
        EXPECT_EQ(Row(i)->nameText->text(), "");
        EXPECT_FALSE(Row(i)->avatarImage->gameObject()->activeSelf());
    }
    // Past the sprites the rank is its number.
    Row(3)->Setup(3, Entry("d", 600, "Di"), false);
    // Index 3 is one past the last sprite (0 to 2), so the image goes off and the text shows 3 + 1
    // = 4.
    EXPECT_FALSE(Row(3)->rankImage->gameObject()->activeSelf());
    EXPECT_EQ(Row(3)->rankText->text(), "4");
    // Nothing (a failed request) blanks every row.
    board->Populate(nullptr);
    // Rows 0 to 3 held Ann, Bo, Cy and Di until now, so old text has to be cleared, not merely
    // left unset.
    for (size_t i = 0; i < 5; i++) EXPECT_EQ(Row(i)->nameText->text(), "");
}

TEST_F(LeaderboardTest, FewerRowsWantedDropTheExtraOnes) {
    board->Clear();
    // Changing the field is followed by a second Clear, which has to shrink the existing five rows
    // to two.
    board->totalEntries = 2;
    board->Clear();
    EXPECT_EQ(board->GetEntries().size(), 2u);
}

TEST_F(LeaderboardTest, TheOwnEntryIsHighlightedAndTheOthersUseTheNormalColour) {
    board->Clear();
    Row(0)->Setup(0, Entry("me", 10, "Me"), true);
    Row(1)->Setup(1, Entry("you", 5, "You"), false);
    // Colours are compared with the row's own fields, so restyling the template does not break the
    // test.
    EXPECT_EQ(Row(0)->backgroundImage->color(), Row(0)->backgroundHighlightColor);
    EXPECT_EQ(Row(1)->backgroundImage->color(), Row(1)->backgroundNormalColor);
}

TEST_F(LeaderboardTest, OtherPlayersNamesAreShownAsWrittenAndCutToLength) {
    board->Clear();
    Row(0)->Setup(0, Entry("x", 1, "<color=#FF0000>Big</color><sprite index=0>"), false);
    EXPECT_FALSE(Row(0)->nameText->richText()) << "tags in a name are not the game's to draw";
    const std::string longName(40, 'w');
    // Of 40 letters 24 stay, and the ellipsis comes on top of them, giving 25 characters.
    EXPECT_EQ(LeaderboardEntry::ShownName(longName), std::string(24, 'w') + "\u2026");
    // Whole characters: 30 two-byte letters are cut after 24 of them.
    std::string cyrillic;
    for (int i = 0; i < 30; i++) cyrillic += "\u0436";
    // Each of these letters takes two bytes in UTF-8, so 24 letters are 48 bytes; a cut counted in
    // bytes would keep only 12.
    EXPECT_EQ(LeaderboardEntry::ShownName(cyrillic), cyrillic.substr(0, 48) + "\u2026");
    EXPECT_EQ(LeaderboardEntry::ShownName("Short"), "Short");
}

TEST_F(LeaderboardTest, WithoutAccountsARequestEndsWithBlankRowsAndANewOneCanStart) {
    board->Request(Leaderboard::LeaderboardType::GLOBAL, "song|1");
    // There is no tick after Request, so the request must already have ended inside the call.
    EXPECT_FALSE(board->IsRequesting());
    EXPECT_EQ(board->GetEntries().size(), 5u);
    // Cancel with nothing running must not stop the next Request from starting.
    board->Cancel();
    board->Request(Leaderboard::LeaderboardType::FRIEND, "song|1");
    EXPECT_FALSE(board->IsRequesting());
}

}  // namespace
