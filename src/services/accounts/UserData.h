#pragma once
// The player's record in the cloud: coins, owned songs and cars, the active car and the
// ad-removal flag. Stored as one compact JSON object, keys in this order:
//   {"v":1,"c":0,"s":null,"a":null,"ac":-1,"r":false}
// Owned songs and cars are bitmaps of 53 bits an element (a JSON number holds 53 bits
// exactly): id n is bit n % 53 of element n / 53. Lists only grow.
//
// Nothing here saves or uploads: callers follow a change with MarkUserDataChanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/accounts/FirebaseUserData.h"

namespace Orvane::Accounts {

class UserData : public FirebaseUserData {
public:
    static constexpr int BIT_BUCKET_LENGTH = 53;
    using BitMaps = std::optional<std::vector<int64_t>>;

    UserData() { UserData::Reset(); }
    UserData(const UserData& other) : FirebaseUserData() { UserData::Copy(other); }
    UserData& operator=(const UserData& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    void Reset() override;
    void Copy(const FirebaseUserData& other) override;

    // The balance never drops below 0 nor wraps past the largest int.
    void AddCoin(int value);
    void SetCoin(int value) { coin = value; }
    // Ids below 0 name no item: they are ignored and never owned.
    void AddSong(int id) { songs = AddBitMap(std::move(songs), id); }
    void AddCar(int id) { cars = AddBitMap(std::move(cars), id); }
    void RemoveSong(int id) { RemoveBitMap(songs, id); }
    void RemoveCar(int id) { RemoveBitMap(cars, id); }
    bool HasSong(int id) const { return HasBitMap(songs, id); }
    bool HasCar(int id) const { return HasBitMap(cars, id); }

    static BitMaps AddBitMap(BitMaps bitMaps, int id);
    static void RemoveBitMap(BitMaps& bitMaps, int id);
    static bool HasBitMap(const BitMaps& bitMaps, int id);

    std::string ToJson() const;
    // Nothing (with the reason) for text that is not such an object; missing keys keep
    // the values of Reset, unknown keys are ignored.
    static std::optional<UserData> FromJson(std::string_view text, std::string* error = nullptr);

    template <class V>
    void Fields(V& v) {
        v("v", version);
        v("c", coin);
        v("s", songs);
        v("a", cars);
        v("ac", activeCar);
        v("r", removeAds);
    }

    int32_t coin = 0;        // "c"
    BitMaps songs;           // "s"
    BitMaps cars;            // "a"
    int32_t activeCar = -1;  // "ac", -1 for none
    bool removeAds = false;  // "r"
};

}  // namespace Orvane::Accounts
