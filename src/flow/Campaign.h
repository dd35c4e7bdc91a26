#pragma once
// The campaign: the ordered level names of the remote configuration, which of them are
// completed (a sorted set of name hashes, kept in "game.bin" by the application object),
// and the cursor over the levels that were not completed when the list was built.
//
// levelIndices holds the levelList positions of the unplayed levels, ascending; the
// cursor levelIndexPos is a position in it, never negative, and past the end once the
// campaign is through. A rebuild (a later configuration, a filter) keeps the cursor on
// the level it was on: that level stays in levelIndices even when it has been completed
// meanwhile (the win screen still has to move on from it), and when the level is gone
// from the list the cursor goes to the next unplayed level after its old place.
//
// A solo level is one picked on the selection screen. It may be a campaign entry
// (soloLevelId is its index) or a song outside the list (soloLevelId -1): then it counts
// for nothing in the campaign, the level name is the song's own, and its level index
// is 0.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flow/LevelHash.h"

class Campaign {
public:
    // The MD5 of the name's bytes; absent only when the digest is unavailable.
    static std::optional<LevelHash> GetHash(std::string_view name);

    std::set<LevelHash>& SavedLevelHashes() { return savedLevelHashes; }
    const std::set<LevelHash>& SavedLevelHashes() const { return savedLevelHashes; }

    void GenerateLevelList(std::vector<std::string> list);
    void UpdateLevelList();
    // Drops from levelIndices every level for which keep says false, order kept.
    void FilterUnplayedLevel(const std::function<bool(const std::string& levelName)>& keep);
    bool HasUnplayedLevel() const { return !levelIndices.empty(); }
    bool HasLevelList() const { return levelList.has_value(); }
    const std::vector<std::string>* GetLevelList() const { return levelList ? &*levelList : nullptr; }
    // Any entry of the whole list, completed or not; empty without one.
    std::string GetRandomLevelName() const;

    void BeginLevel() { levelIndexPos = 0; }
    // 1-based position of the level in levelList; 0 for a solo level outside it; -1 when
    // the cursor names none.
    int GetLevelIndex() const;
    // The solo level's name; else the level at the cursor, the last entry past the end.
    std::string GetLevelName() const;
    int GetLevelNumber() const;
    int FindLevelId(const std::string& levelName) const;
    std::string GetNextLevelName() const;
    bool IsNextPlayLevel(int id) const;
    // After a win: moves on; true when an unplayed entry remains at the cursor.
    bool NextLevel();

    // Solo play of a named song; returns its campaign index (-1 outside the list).
    int SetSoloLevel(const std::string& levelName);
    // Solo play of the campaign entry id; -1 (or an index outside the list) ends solo play.
    void SetSoloLevelId(int id);
    bool IsSoloLevel() const { return isSoloLevel; }
    int GetSoloLevelId() const { return soloLevelId; }
    std::string GetSoloLevelName() const { return isSoloLevel ? soloLevelName : std::string(); }

    // Whether the level being played, or campaign entry id, is completed.
    bool PlayedLevel() const;
    bool PlayedLevel(int id) const;
    // Records the level being played (or the named campaign entry) as completed; true
    // when the set is to be written.
    bool SaveLevel();
    bool SaveLevel(const std::string& levelName);

    int GetLevelIndexPos() const { return levelIndexPos; }
    // The next NextLevel() moves the cursor one entry back instead of on (not below 0).
    void StepBackOnNextAdvance() { advanceStep = -1; }
    // A level starts without the advance that was asked for: the next one moves on as usual.
    void ForgetPendingAdvance() { advanceStep = 1; }
    // Forgets every completed level and puts the cursor on the first entry; with hold, the
    // next NextLevel() leaves it there (the running level ends as won and must not skip it).
    void Restart(bool holdNextAdvance);
    int GetNumPlayedLevels() const { return numPlayedLevels; }
    int GetStartLevelNumber() const { return startLevelNumber; }
    const std::vector<int>& GetLevelIndices() const { return levelIndices; }

private:
    // The level the cursor is on, to find again after a rebuild.
    struct Anchor {
        bool set = false;
        bool pastEnd = false;
        int index = -1;
        std::string name;
    };
    Anchor CurrentAnchor() const;
    void Rebuild(const Anchor& a);
    void Place(const Anchor& a);
    int AnchorIndex(const Anchor& a) const;

    std::set<LevelHash> savedLevelHashes;
    std::optional<std::vector<std::string>> levelList;
    std::vector<std::optional<LevelHash>> levelHashList;
    std::vector<int> levelIndices;
    int numPlayedLevels = 0;
    int startLevelNumber = 0;
    int levelIndexPos = 0;
    // What the next NextLevel() adds to the cursor.
    int advanceStep = 1;
    bool isSoloLevel = false;
    int soloLevelId = -1;
    std::string soloLevelName;
};
