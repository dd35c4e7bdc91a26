#pragma once
// The ad-analytics client (engine/online AdAnalytics): started with the app key at start-up
// and told the maker user id, the first one of the run only. The app key is a setting of
// the build, in the resource "Config/AdAnalytics" ({"appKey": "..."}).
#include <string>

class SoomlaWrapper {
public:
    static constexpr const char* SETTINGS_RESOURCE = "Config/AdAnalytics";

    // Starts the service with the app key of the settings; without one it stays off (logged).
    static void Initialize();
    static void AddExtraUserID(const std::string& ovUid);
    static void ChangeUserID(const std::string& ovUid);
    // The app key of the settings, empty when there is none.
    static std::string AppKey();
    // Back to the start of a run (tests).
    static void Reset() { hadInitUserID = false; }

private:
    static inline bool hadInitUserID = false;
};
