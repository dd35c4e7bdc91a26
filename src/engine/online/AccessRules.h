#pragma once
// What the embedded cloud database lets each user read and write. A rule grants a path and
// everything below it; a path that no rule at it or above it grants is refused
// ("Permission denied"), so a whole collection is never read or written.
//
//   users/{uid}                 read and write: that user
//   user-friends/{uid}          read and write: that user
//   user-scores/{board}         read: any signed-in user (a board's entries, its top ones)
//   user-scores/{board}/{uid}   write: that user
//   facebook-users/{fbid}       read: any signed-in user; write: the user holding that
//                               Facebook identity
//
// The collections may sit under a root path of their own (an empty root by default).
#include <functional>
#include <string>
#include <vector>

namespace engine::online {

class AccessRules {
public:
    static constexpr const char* kPermissionDenied = "Permission denied";

    // Whether a user holds a provider identity (answered from the accounts).
    using HoldsIdentity = std::function<bool(const std::string& provider, const std::string& identity)>;

    explicit AccessRules(std::string root = {});

    // `uid` empty: nobody is signed in.
    bool CanRead(const std::vector<std::string>& keys, const std::string& uid) const;
    bool CanWrite(const std::vector<std::string>& keys, const std::string& uid,
                  const HoldsIdentity& holds) const;

private:
    // The keys below the root, or false when the path is not under it.
    bool Inside(const std::vector<std::string>& keys, std::vector<std::string>& rest) const;
    std::vector<std::string> root_;
};

}  // namespace engine::online
