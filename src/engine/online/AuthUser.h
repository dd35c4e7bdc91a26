#pragma once
// A user of the authentication service, as the game sees it.
#include <string>
#include <vector>

namespace engine::online {

struct AuthUser {
    std::string uid;  // 28 letters and digits
    std::string displayName;
    std::string photoUrl;                // absolute address, or empty
    std::vector<std::string> providers;  // the providers whose identities are linked, sorted
};

// What a database request carries: the user it acts for and the proof of it. Empty when
// nobody is signed in.
struct AuthSession {
    std::string uid;
    std::string token;
    bool SignedIn() const { return !uid.empty(); }
};

}  // namespace engine::online
