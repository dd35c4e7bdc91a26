/*
 * Resets, copies and converts the player's record and keeps its item bitmaps. The bitmap functions
 * share one index rule and turn away negative ids before computing an index. Reset and Copy leave
 * the version to the base class.
 */
#include "services/accounts/UserData.h"

#include <algorithm>
#include <limits>

#include "shell/orvane/JsonRecord.h"

namespace Orvane::Accounts {

void UserData::Reset() {
    FirebaseUserData::Reset();
    coin = 0;
    songs.reset();
    cars.reset();
    activeCar = -1;
    removeAds = false;
}

void UserData::Copy(const FirebaseUserData& other) {
    FirebaseUserData::Copy(other);
    const auto* o = dynamic_cast<const UserData*>(&other);
    // A record of another type passes on only its version; the fields below stay as they were.
    if (!o) return;
    coin = o->coin;
    // Copies of the lists: two records never share one.
    songs = o->songs;
    cars = o->cars;
    activeCar = o->activeCar;
    removeAds = o->removeAds;
}

void UserData::AddCoin(int value) {
    // Summed wide: a huge reward must not wrap the balance negative.
    const int64_t sum = static_cast<int64_t>(coin) + value;
    // With 100 coins, adding -150 sums to -50 and stores 0.
    coin = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

UserData::BitMaps UserData::AddBitMap(BitMaps bitMaps, int id) {
    if (id < 0) return bitMaps;
    if (!bitMaps) bitMaps.emplace();
    // Id 60 gives element 1, bit 7, so an empty list grows to two elements.
    const size_t e = static_cast<size_t>(id / BIT_BUCKET_LENGTH);
    if (bitMaps->size() <= e) bitMaps->resize(e + 1, 0);
    (*bitMaps)[e] |= int64_t{1} << (id % BIT_BUCKET_LENGTH);
    return bitMaps;
}

// Clears the bit but keeps the length: a list whose last item goes stays a list of zeros, not
// null.
void UserData::RemoveBitMap(BitMaps& bitMaps, int id) {
    if (id < 0 || !bitMaps) return;
    const size_t e = static_cast<size_t>(id / BIT_BUCKET_LENGTH);
    if (bitMaps->size() <= e) return;
    (*bitMaps)[e] &= ~(int64_t{1} << (id % BIT_BUCKET_LENGTH));
}

bool UserData::HasBitMap(const BitMaps& bitMaps, int id) {
    if (id < 0 || !bitMaps) return false;
    const size_t e = static_cast<size_t>(id / BIT_BUCKET_LENGTH);
    if (bitMaps->size() <= e) return false;
    return ((*bitMaps)[e] & (int64_t{1} << (id % BIT_BUCKET_LENGTH))) != 0;
}

std::string UserData::ToJson() const { return JsonRecord::ToText(*this); }

std::optional<UserData> UserData::FromJson(std::string_view text, std::string* error) {
    auto j = JsonRecord::Parse(text, error);
    if (!j) return std::nullopt;
    // Filled as a local, so a failure part-way returns nothing instead of half a record.
    UserData data;
    if (!JsonRecord::FromJson(*j, data, error)) return std::nullopt;
    return data;
}

}  // namespace Orvane::Accounts
