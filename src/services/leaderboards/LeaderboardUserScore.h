#pragma once
// One entry of a song's leaderboard: an account's best score, its display name and photo
// address at the time, and when it was made (whole seconds since 0001-01-01 UTC, not Unix
// time). Stored as {"s":score,"n":name,"p":photo,"t":time}; the user id is the entry's key
// in the board and is not written.
//
// Order (CompareTo, negative when this ranks first): higher score, then the earlier time,
// then the name in reading order (letters without regard to case first, then exactly); an
// entry without a name ranks after one with a name, and the user id settles the rest, so
// that the order is total.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Accounts {

class LeaderboardUserScore {
public:
    std::string userId;     // not written
    int32_t score = 0;      // "s"
    std::string userName;   // "n"
    std::string photoUrl;   // "p", may be empty
    int64_t timestamp = 0;  // "t"

    static std::string Serialize(const LeaderboardUserScore& record);
    // Nothing for text that is not such an object (null names and photos read as empty).
    static std::optional<LeaderboardUserScore> Deserialize(std::string_view json);

    void Copy(const LeaderboardUserScore& other) { *this = other; }
    // Null ranks after every entry.
    int CompareTo(const LeaderboardUserScore* other) const;
    bool operator<(const LeaderboardUserScore& other) const { return CompareTo(&other) < 0; }
    bool operator==(const LeaderboardUserScore&) const = default;
};

}  // namespace Orvane::Accounts
