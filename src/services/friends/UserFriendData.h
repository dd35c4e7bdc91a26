#pragma once
// One friend of the player: the friend's user id (the record's key, not written) and the
// sources through which the friend is known, one bit each (FACEBOOK_MASK, the only one the
// game sets). Stored as {"s":mask}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Accounts {

class UserFriendData {
public:
    static constexpr int32_t FACEBOOK_MASK = 4;

    std::string userId;
    int32_t providerMask = 0;  // "s"

    static std::string Serialize(const UserFriendData& data);
    // Nothing for text that is not such an object.
    static std::optional<UserFriendData> Deserialize(std::string_view json);
    bool operator==(const UserFriendData&) const = default;
};

}  // namespace Orvane::Accounts
