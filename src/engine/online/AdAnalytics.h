#pragma once
// The ad-analytics service as the desktop stands in for it: it records the calls a phone
// would make (the start with the app key, user ids attached or changed) in memory, where
// tests and a developer can read them. Nothing leaves the machine.
//
// Safe from any thread.
#include <string>
#include <vector>

namespace engine::online {

class AdAnalytics {
public:
    struct Call {
        std::string name;  // "start", "add_extra_user_id", "change_user_id"
        std::string value;
    };

    static void Start(const std::string& appKey);
    static void AddExtraUserId(const std::string& userId);
    static void ChangeUserId(const std::string& userId);
    static bool IsStarted();

    static std::vector<Call> Calls();
    // Back to a service never started, with no calls (tests).
    static void Reset();
};

}  // namespace engine::online
