#pragma once
// The base of a record kept both on the device and in the cloud database: `version` counts
// the changes made on the device, so that of two copies of one account's record the one
// changed more often wins.
#include <cstdint>

namespace Orvane::Accounts {

class FirebaseUserData {
public:
    FirebaseUserData() = default;
    virtual ~FirebaseUserData() = default;

    virtual void Reset() { version = 0; }
    virtual void Copy(const FirebaseUserData& other) { version = other.version; }

    // Takes `other` when its version is higher; equal versions keep this copy.
    bool Merge(const FirebaseUserData* other) {
        if (!other || other->version <= version) return false;
        Copy(*other);
        return true;
    }

    int32_t version = 0;  // "v"

protected:
    FirebaseUserData(const FirebaseUserData&) = default;
    FirebaseUserData& operator=(const FirebaseUserData&) = default;
};

}  // namespace Orvane::Accounts
