/*
 * Decides access from a path's keys: Inside strips the root, then the first key left picks the
 * collection and a later one is checked against the user. Whatever matches no rule is refused.
 */
#include "engine/online/AccessRules.h"

#include "engine/online/Credential.h"
#include "engine/online/DatabasePath.h"

namespace engine::online {

AccessRules::AccessRules(std::string root) {
    if (auto keys = DatabasePath::Split(root)) root_ = std::move(*keys);
}

bool AccessRules::Inside(const std::vector<std::string>& keys, std::vector<std::string>& rest) const {
    if (keys.size() < root_.size()) return false;
    for (size_t i = 0; i < root_.size(); i++)
        if (keys[i] != root_[i]) return false;
    // With root {"a"}, keys {"a", "users", "u1"} leave {"users", "u1"}.
    rest.assign(keys.begin() + long(root_.size()), keys.end());
    return true;
}

bool AccessRules::CanRead(const std::vector<std::string>& keys, const std::string& uid) const {
    std::vector<std::string> k;
    if (uid.empty() || !Inside(keys, k) || k.size() < 2) return false;
    if (k[0] == "users" || k[0] == "user-friends") return k[1] == uid;
    return k[0] == "user-scores" || k[0] == "facebook-users";
}

bool AccessRules::CanWrite(const std::vector<std::string>& keys, const std::string& uid,
                           const HoldsIdentity& holds) const {
    std::vector<std::string> k;
    if (uid.empty() || !Inside(keys, k) || k.size() < 2) return false;
    if (k[0] == "users" || k[0] == "user-friends") return k[1] == uid;
    // The third key must exist and be the writer's: u1 may write user-scores/b1/u1, but nobody may
    // write user-scores/b1.
    if (k[0] == "user-scores") return k.size() >= 3 && k[2] == uid;
    // An empty holds refuses the write; calling it would throw.
    if (k[0] == "facebook-users") return holds && holds(Providers::kFacebook, k[1]);
    return false;
}

}  // namespace engine::online
