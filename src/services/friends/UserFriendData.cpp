/*
 * Converts a friend record to and from its JSON object; the user id is left out both ways, so the
 * reader has to set it.
 */
#include "services/friends/UserFriendData.h"

#include <limits>

#include "shell/orvane/JsonRecord.h"

namespace Orvane::Accounts {

std::string UserFriendData::Serialize(const UserFriendData& data) {
    JsonRecord::Json j = JsonRecord::Json::object();
    j["s"] = data.providerMask;
    return JsonRecord::Dump(j);
}

std::optional<UserFriendData> UserFriendData::Deserialize(std::string_view json) {
    auto j = JsonRecord::Parse(json);
    if (!j || !j->is_object()) return std::nullopt;
    UserFriendData d;
    auto it = j->find("s");
    // A missing or null mask is a valid record with mask 0, so {} does not count as unreadable.
    if (it == j->end() || it->is_null()) return d;
    if (!it->is_number_integer()) return std::nullopt;
    // Checked in 64 bits before narrowing: 2147483648 is refused instead of turning into a
    // negative mask.
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    d.providerMask = static_cast<int32_t>(v);
    return d;
}

}  // namespace Orvane::Accounts
