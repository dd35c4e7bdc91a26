#pragma once
// How the cloud services are set up. The game reads them from preferences keys of their own
// (FromPreferences); tests fill them in.
//   "cloud_database_url"  the address of a realtime-database REST service; empty (the
//                         default) keeps the embedded database of the local cloud file.
//                         It is the cloud database's own: the game data archive's address
//                         is another setting.
//   "cloud_unavailable"   1: the dependency check answers Unavailable, as on a device
//                         without the services.
#include <string>

namespace engine {
class Preferences;
}

namespace engine::online {

struct CloudSettings {
    static constexpr const char* kDatabaseUrlKey = "cloud_database_url";
    static constexpr const char* kUnavailableKey = "cloud_unavailable";

    // The folder of the local cloud file; empty: the persistent-data folder.
    std::string dataFolder;
    std::string databaseUrl;
    bool unavailable = false;
    int requestTimeoutSeconds = 15;
    // The root path the database's collections sit under (the rules follow it).
    std::string databaseRoot;

    static CloudSettings FromPreferences(const Preferences& prefs);
};

}  // namespace engine::online
