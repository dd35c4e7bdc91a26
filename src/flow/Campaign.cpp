/*
 * Keeps the campaign's order, its completed levels and a cursor over the unplayed ones. Completion
 * is looked up by name hash, so it survives a reordered list. Each change of the list or of
 * levelIndices follows one sequence: CurrentAnchor remembers the cursor's level, the vectors
 * change, and Place finds the cursor's new position. Saving a level only adds its hash;
 * levelIndices keeps the entry until the next Rebuild, so NextLevel still has to move past it.
 * Solo play overlays the cursor without moving it.
 */
#include "flow/Campaign.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/data/Digest.h"

std::optional<LevelHash> Campaign::GetHash(std::string_view name) {
    auto digest = engine::Digest::Md5(name);
    if (!digest) return std::nullopt;
    LevelHash h;
    // Both halves are read little-endian: digest byte 0 ends up as the lowest byte of low, byte 8
    // as that of high. Another order would no longer match hashes already saved.
    for (int i = 7; i >= 0; --i) h.low = (h.low << 8) | (*digest)[i];
    for (int i = 15; i >= 8; --i) h.high = (h.high << 8) | (*digest)[i];
    return h;
}

// ---------------------------------------------------------------- building the lists

Campaign::Anchor Campaign::CurrentAnchor() const {
    // Must run before levelList or levelIndices changes, because it reads the level's name through
    // both.
    Anchor a;
    if (!levelList) return a;
    a.set = true;
    if (levelIndexPos >= static_cast<int>(levelIndices.size())) {
        a.pastEnd = true;
        return a;
    }
    a.index = levelIndices[levelIndexPos];
    a.name = (*levelList)[a.index];
    return a;
}

int Campaign::AnchorIndex(const Anchor& a) const {
    if (!a.set || a.pastEnd || !levelList) return -1;
    // The old index wins while it still carries the same name, which keeps the right entry when a
    // name occurs twice; otherwise the first entry of that name is taken.
    if (a.index < static_cast<int>(levelList->size()) && (*levelList)[a.index] == a.name) return a.index;
    return FindLevelId(a.name);
}

void Campaign::Rebuild(const Anchor& a) {
    levelIndices.clear();
    numPlayedLevels = 0;
    // An entry without a digest stays empty, counts as unplayed and cannot be recorded as
    // completed.
    levelHashList.assign(levelList->size(), std::nullopt);
    const int keep = AnchorIndex(a);
    for (size_t i = 0; i < levelList->size(); ++i) {
        levelHashList[i] = GetHash((*levelList)[i]);
        bool played = levelHashList[i] && savedLevelHashes.count(*levelHashList[i]);
        if (played && static_cast<int>(i) != keep)
            numPlayedLevels++;
        else
            levelIndices.push_back(static_cast<int>(i));
    }
    // With five levels and the first two completed, levelIndices is {2,3,4} and this gives 3. If
    // the cursor was on entry 1, that entry is kept and the result is 2.
    startLevelNumber = static_cast<int>(levelList->size() - levelIndices.size()) + 1;
}

// An unset anchor, as before the first list, leaves levelIndexPos as it is.
void Campaign::Place(const Anchor& a) {
    if (!a.set) return;
    if (a.pastEnd) {
        levelIndexPos = static_cast<int>(levelIndices.size());
        return;
    }
    int j = AnchorIndex(a);
    auto it = std::find(levelIndices.begin(), levelIndices.end(), j);
    // The level is gone or filtered out, so the cursor takes the first unplayed entry at or after
    // its place: index 3 in {2,4,5} gives position 1. This search relies on levelIndices being
    // ascending.
    if (j < 0 || it == levelIndices.end())
        it = std::lower_bound(levelIndices.begin(), levelIndices.end(), j < 0 ? a.index : j);
    levelIndexPos = static_cast<int>(it - levelIndices.begin());
}

void Campaign::GenerateLevelList(std::vector<std::string> list) {
    Anchor a = CurrentAnchor();
    levelList = std::move(list);
    Rebuild(a);
    Place(a);
    // The solo song may have moved in the new list; if it is absent the id becomes -1 and solo
    // play goes on by name.
    if (isSoloLevel) soloLevelId = FindLevelId(soloLevelName);
}

void Campaign::UpdateLevelList() {
    if (!levelList) {
        levelHashList.clear();
        return;
    }
    Anchor a = CurrentAnchor();
    Rebuild(a);
    Place(a);
}

void Campaign::FilterUnplayedLevel(const std::function<bool(const std::string&)>& keep) {
    if (!levelList) return;
    Anchor a = CurrentAnchor();
    std::erase_if(levelIndices, [&](int i) { return !keep((*levelList)[i]); });
    Place(a);
}

std::string Campaign::GetRandomLevelName() const {
    if (!levelList || levelList->empty()) return "";
    return (*levelList)[engine::Random::Range(0, static_cast<int>(levelList->size()))];
}

// ---------------------------------------------------------------- the cursor

int Campaign::GetLevelIndex() const {
    if (isSoloLevel) return soloLevelId + 1;
    if (levelIndexPos < static_cast<int>(levelIndices.size())) return levelIndices[levelIndexPos] + 1;
    return -1;
}

std::string Campaign::GetLevelName() const {
    if (isSoloLevel) return soloLevelName;
    if (!levelList || levelList->empty()) return "";
    if (levelIndexPos >= static_cast<int>(levelIndices.size())) return levelList->back();
    return (*levelList)[levelIndices[levelIndexPos]];
}

int Campaign::GetLevelNumber() const {
    if (levelIndexPos < static_cast<int>(levelIndices.size())) return startLevelNumber + levelIndexPos;
    return levelList ? static_cast<int>(levelList->size()) : 0;
}

int Campaign::FindLevelId(const std::string& levelName) const {
    if (!levelList) return -1;
    auto it = std::find(levelList->begin(), levelList->end(), levelName);
    return it == levelList->end() ? -1 : static_cast<int>(it - levelList->begin());
}

bool Campaign::IsNextPlayLevel(int id) const {
    return levelIndexPos < static_cast<int>(levelIndices.size()) && levelIndices[levelIndexPos] == id;
}

std::string Campaign::GetNextLevelName() const {
    if (!levelList) return "";
    const int size = static_cast<int>(levelIndices.size());
    int position = levelIndexPos + 1;
    if (isSoloLevel) {
        // Guards the read of levelIndices at the cursor below. A solo level that is also the
        // cursor's level is followed by the one after it; any other solo level is followed by the
        // cursor's own.
        if (levelIndexPos >= size) return "";
        position = levelIndexPos + (soloLevelId >= 0 && levelIndices[levelIndexPos] == soloLevelId ? 1 : 0);
    }
    return position < size ? (*levelList)[levelIndices[position]] : "";
}

bool Campaign::NextLevel() {
    const int size = static_cast<int>(levelIndices.size());
    // The step is used up by this call even when it returns false, so a hold or a step back
    // affects one advance only.
    const int step = advanceStep;
    advanceStep = 1;
    if (!isSoloLevel) {
        if (levelIndexPos >= size) return false;
        levelIndexPos = std::max(0, levelIndexPos + step);
    } else {
        // Copied first, since ending solo play resets soloLevelId.
        const int solo = soloLevelId;
        SetSoloLevelId(-1);
        if (levelIndexPos >= size) return false;
        if (solo >= 0 && levelIndices[levelIndexPos] == solo)
            levelIndexPos = std::max(0, levelIndexPos + step);
    }
    return levelIndexPos < size;
}

void Campaign::Restart(bool holdNextAdvance) {
    savedLevelHashes.clear();
    levelIndexPos = 0;
    advanceStep = holdNextAdvance ? 0 : 1;
    // The empty anchor keeps no entry back, and with the set cleared every level is unplayed
    // again.
    if (levelList) Rebuild(Anchor{});
}

// ---------------------------------------------------------------- solo play

int Campaign::SetSoloLevel(const std::string& levelName) {
    isSoloLevel = true;
    soloLevelName = levelName;
    soloLevelId = FindLevelId(levelName);
    return soloLevelId;
}

void Campaign::SetSoloLevelId(int id) {
    if (!levelList || id < 0 || id >= static_cast<int>(levelList->size())) {
        isSoloLevel = false;
        soloLevelId = -1;
        soloLevelName.clear();
        return;
    }
    isSoloLevel = true;
    soloLevelId = id;
    soloLevelName = (*levelList)[id];
}

// ---------------------------------------------------------------- completion

bool Campaign::PlayedLevel() const {
    int index = GetLevelIndex();
    // Index 0 (solo song outside the list) and -1 (past the end) both count as not completed.
    return index >= 1 && PlayedLevel(index - 1);
}

bool Campaign::PlayedLevel(int id) const {
    if (id < 0 || id >= static_cast<int>(levelHashList.size()) || !levelHashList[id]) return false;
    return savedLevelHashes.count(*levelHashList[id]) > 0;
}

bool Campaign::SaveLevel() {
    if (!levelList) return false;
    int index = -1;
    if (isSoloLevel)
        index = soloLevelId;  // -1 for a song outside the campaign: nothing to record
    else if (levelIndexPos < static_cast<int>(levelIndices.size()))
        index = levelIndices[levelIndexPos];
    if (index < 0 || index >= static_cast<int>(levelHashList.size()) || !levelHashList[index]) return false;
    // Also returns true when the hash was already in the set.
    savedLevelHashes.insert(*levelHashList[index]);
    return true;
}

bool Campaign::SaveLevel(const std::string& levelName) {
    int id = FindLevelId(levelName);
    if (id < 0 || id >= static_cast<int>(levelHashList.size()) || !levelHashList[id]) return false;
    savedLevelHashes.insert(*levelHashList[id]);
    return true;
}
