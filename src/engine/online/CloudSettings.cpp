/*
 * Reads two settings from preferences and leaves the other fields at their defaults; only a stored
 * 1 makes the services unavailable.
 */
#include "engine/online/CloudSettings.h"

#include "engine/store/Preferences.h"

namespace engine::online {

CloudSettings CloudSettings::FromPreferences(const Preferences& prefs) {
    CloudSettings s;
    s.databaseUrl = prefs.GetString(kDatabaseUrlKey);
    s.unavailable = prefs.GetInt(kUnavailableKey) == 1;
    return s;
}

}  // namespace engine::online
