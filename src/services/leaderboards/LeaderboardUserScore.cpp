/*
 * Turns leaderboard entries into JSON text and back, and ranks them against each other.
 * Deserialize hands each field to ReadWhole or ReadText, and one refused field makes the whole
 * result empty. CompareTo goes from score down to user id and stops at the first difference.
 * Deserialize leaves the user id empty, so the caller has to fill it in before that last tie-break
 * can tell two entries apart.
 */
#include "services/leaderboards/LeaderboardUserScore.h"

#include <algorithm>
#include <limits>

#include "shell/orvane/JsonRecord.h"

namespace Orvane::Accounts {
namespace {

using Json = JsonRecord::Json;

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

int CompareNames(const std::string& a, const std::string& b) {
    if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++)
        if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Names that differ only in case are settled by their bytes: "Anna" goes before "anna", since
    // 'A' is 65 and 'a' is 97.
    return Sign(a.compare(b));
}

bool ReadText(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    // A missing or null key counts as success and leaves out at its default; only a wrong type
    // fails.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Whole numbers, also as reals written whole (1.0), within the field's range.
template <class T>
bool ReadWhole(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        // Capped before the signed read: 2^64-1 would otherwise come out as -1 and pass the range
        // check of an int32_t field.
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)
                              ? INT64_MAX
                              : it->get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (!it->is_number_float()) return false;
    const double d = it->get<double>();
    // 12.0 is taken as 12; 12.5 truncates to 12, no longer matches, and is refused.
    if (d != static_cast<double>(static_cast<int64_t>(d)) || d < double(std::numeric_limits<T>::min()) ||
        d > double(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(d);
    return true;
}

}  // namespace

std::string LeaderboardUserScore::Serialize(const LeaderboardUserScore& r) {
    Json j = Json::object();
    j["s"] = r.score;
    j["n"] = r.userName;
    j["p"] = r.photoUrl;
    j["t"] = r.timestamp;
    return JsonRecord::Dump(j);
}

std::optional<LeaderboardUserScore> LeaderboardUserScore::Deserialize(std::string_view json) {
    auto j = JsonRecord::Parse(json);
    if (!j || !j->is_object()) return std::nullopt;
    LeaderboardUserScore r;
    if (!ReadWhole(*j, "s", r.score) || !ReadText(*j, "n", r.userName) || !ReadText(*j, "p", r.photoUrl) ||
        !ReadWhole(*j, "t", r.timestamp))
        return std::nullopt;
    return r;
}

int LeaderboardUserScore::CompareTo(const LeaderboardUserScore* other) const {
    if (!other) return -1;
    if (score != other->score) return score > other->score ? -1 : 1;
    if (timestamp != other->timestamp) return timestamp < other->timestamp ? -1 : 1;
    if (int c = CompareNames(userName, other->userName)) return c;
    // The photo takes no part in the order, so 0 here does not imply operator==.
    return Sign(userId.compare(other->userId));
}

}  // namespace Orvane::Accounts
