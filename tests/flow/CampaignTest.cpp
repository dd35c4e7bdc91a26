// The campaign cursor: campaign play, solo play of a listed and of an unlisted song, and
// rebuilding the lists from a later configuration.
#include <gtest/gtest.h>

#include "flow/Campaign.h"

namespace {

const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};

void Complete(Campaign& c, std::initializer_list<const char*> names) {
    for (const char* n : names) c.SavedLevelHashes().insert(*Campaign::GetHash(n));
}

bool Completed(const Campaign& c, const char* name) {
    return c.SavedLevelHashes().count(*Campaign::GetHash(name));
}

TEST(CampaignTest, ListsFromCompletedLevels) {
    Campaign c;
    Complete(c, {"A", "B", "C"});
    c.GenerateLevelList(kFive);
    EXPECT_EQ(c.GetLevelIndices(), (std::vector<int>{3, 4}));
    EXPECT_EQ(c.GetNumPlayedLevels(), 3);
    EXPECT_EQ(c.GetStartLevelNumber(), 4);
    EXPECT_EQ(c.GetLevelNumber(), 4);
    // A renamed level counts as not completed; a reordered list keeps its completions.
    c.GenerateLevelList({"C", "A2", "B", "A", "D"});
    EXPECT_EQ(c.GetLevelIndices(), (std::vector<int>{1, 4}));
    // The same level completed twice is stored once.
    c.BeginLevel();
    EXPECT_TRUE(c.SaveLevel("A"));
    EXPECT_EQ(c.SavedLevelHashes().size(), 3u);
}

// One table, from the same start: five levels, the first three completed, cursor at the
// first unplayed (D), then a solo pick or none.
TEST(CampaignTest, CursorByKindOfPlay) {
    struct Case {
        const char* what;
        const char* solo;  // null: campaign play
        int index;
        const char* name;
        bool played;
        const char* nextName;
        const char* savedAfterWin;  // the level SaveLevel marks; null for none
        bool nextResult;
        int cursorAfterNext;
    };
    const Case cases[] = {
        {"campaign play", nullptr, 4, "D", false, "E", "D", true, 1},
        {"solo, the level at the cursor", "D", 4, "D", false, "E", "D", true, 1},
        {"solo, a completed level", "B", 2, "B", true, "D", "B", true, 0},
        {"solo, a song outside the list", "Bonus", 0, "Bonus", false, "D", nullptr, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Campaign c;
        Complete(c, {"A", "B", "C"});
        c.GenerateLevelList(kFive);
        c.BeginLevel();
        if (k.solo) c.SetSoloLevel(k.solo);
        EXPECT_EQ(c.IsSoloLevel(), k.solo != nullptr);
        EXPECT_EQ(c.GetLevelIndex(), k.index);
        EXPECT_EQ(c.GetLevelName(), k.name);
        EXPECT_EQ(c.PlayedLevel(), k.played);
        EXPECT_EQ(c.GetNextLevelName(), k.nextName);
        EXPECT_EQ(c.SaveLevel(), k.savedAfterWin != nullptr);
        EXPECT_EQ(c.SavedLevelHashes().size(),
                  k.savedAfterWin && std::string(k.savedAfterWin) == "D" ? 4u : 3u);
        if (k.savedAfterWin) {
            EXPECT_TRUE(Completed(c, k.savedAfterWin));
        }
        EXPECT_EQ(c.NextLevel(), k.nextResult);
        EXPECT_EQ(c.GetLevelIndexPos(), k.cursorAfterNext);
        EXPECT_FALSE(c.IsSoloLevel());  // solo play ends with the win
        EXPECT_EQ(c.GetSoloLevelName(), "");
    }
}

TEST(CampaignTest, PastTheEndOfTheCampaign) {
    Campaign c;
    c.GenerateLevelList(kFive);
    c.BeginLevel();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(c.SaveLevel());
        EXPECT_EQ(c.NextLevel(), i < 4);
    }
    EXPECT_FALSE(c.NextLevel());  // nothing changes any more
    EXPECT_EQ(c.GetLevelIndexPos(), 5);
    EXPECT_EQ(c.GetLevelIndex(), -1);
    EXPECT_EQ(c.GetLevelName(), "E");
    EXPECT_EQ(c.GetLevelNumber(), 5);
    EXPECT_EQ(c.GetNextLevelName(), "");
    EXPECT_FALSE(c.PlayedLevel());
    EXPECT_FALSE(c.SaveLevel());
    // A solo pick past the end ends solo play and leaves the cursor.
    c.SetSoloLevel("C");
    EXPECT_EQ(c.GetNextLevelName(), "");
    EXPECT_FALSE(c.NextLevel());
    EXPECT_FALSE(c.IsSoloLevel());
    EXPECT_EQ(c.GetLevelIndexPos(), 5);
}

// A later configuration rebuilds the lists; the cursor stays on the level it was on.
TEST(CampaignTest, RebuildKeepsTheCursorOnItsLevel) {
    struct Case {
        const char* what;
        std::vector<std::string> second;
        int wins;          // levels won (and moved past) before the rebuild
        bool winAtCursor;  // the level at the cursor is won, but the win screen has not moved on
        const char* nameAfter;
        int numberAfter;
        const char* nameAfterNext;
    };
    const Case cases[] = {
        {"same list, nothing won", kFive, 0, false, "A", 1, "B"},
        {"same list after two wins", kFive, 2, false, "C", 3, "D"},
        {"same list, the level at the cursor just won", kFive, 1, true, "B", 2, "C"},
        {"reordered list", {"E", "C", "A", "D", "B"}, 2, false, "C", 4, "D"},
        {"level at the cursor renamed", {"A", "B", "C2", "D", "E"}, 2, false, "C2", 3, "D"},
        {"levels added before the cursor", {"X", "A", "B", "Y", "C", "D", "E"}, 2, false, "C", 5, "D"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Campaign c;
        c.GenerateLevelList(kFive);
        c.BeginLevel();
        for (int i = 0; i < k.wins; ++i) {
            c.SaveLevel();
            c.NextLevel();
        }
        if (k.winAtCursor) c.SaveLevel();
        c.GenerateLevelList(k.second);
        EXPECT_GE(c.GetLevelIndexPos(), 0);
        EXPECT_EQ(c.GetLevelName(), k.nameAfter);
        EXPECT_EQ(c.GetLevelNumber(), k.numberAfter);
        EXPECT_EQ(c.PlayedLevel(), k.winAtCursor);
        EXPECT_TRUE(c.NextLevel());
        EXPECT_EQ(c.GetLevelName(), k.nameAfterNext);
    }
}

TEST(CampaignTest, RebuildAndFilterKeepTheirPlace) {
    // Past the end stays past the end.
    Campaign done;
    done.GenerateLevelList({"A"});
    done.BeginLevel();
    done.SaveLevel();
    done.NextLevel();
    done.GenerateLevelList({"A", "B"});
    EXPECT_EQ(done.GetLevelIndex(), -1);
    EXPECT_EQ(done.GetLevelIndexPos(), 1);

    // A solo pick follows its level into the new list.
    Campaign solo;
    solo.GenerateLevelList(kFive);
    solo.SetSoloLevel("C");
    solo.GenerateLevelList({"C", "B", "A"});
    EXPECT_EQ(solo.GetLevelIndex(), 1);
    solo.GenerateLevelList({"A"});
    EXPECT_EQ(solo.GetLevelIndex(), 0);
    EXPECT_EQ(solo.GetLevelName(), "C");

    // Filtering away the level at the cursor moves it to the next unplayed one.
    Campaign f;
    f.GenerateLevelList(kFive);
    f.BeginLevel();
    f.SaveLevel();
    f.NextLevel();  // on B
    f.FilterUnplayedLevel([](const std::string& n) { return n != "B" && n != "D"; });
    EXPECT_EQ(f.GetLevelIndices(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(f.GetLevelName(), "C");
    EXPECT_EQ(f.GetLevelNumber(), 2);  // numbers are not renumbered by the filter
}

TEST(CampaignTest, SoloIdsOutsideTheListEndSoloPlay) {
    Campaign c;
    c.SetSoloLevelId(0);  // no list yet
    EXPECT_FALSE(c.IsSoloLevel());
    c.GenerateLevelList({"A", "B"});
    c.SetSoloLevelId(1);
    EXPECT_EQ(c.GetLevelName(), "B");
    EXPECT_EQ(c.GetLevelIndex(), 2);
    c.SetSoloLevelId(2);
    EXPECT_FALSE(c.IsSoloLevel());
    EXPECT_EQ(c.GetLevelName(), "A");
    EXPECT_EQ(c.FindLevelId("B"), 1);
    EXPECT_EQ(c.FindLevelId("Z"), -1);
    EXPECT_TRUE(c.IsNextPlayLevel(0));
    EXPECT_FALSE(c.IsNextPlayLevel(1));
}

}  // namespace
