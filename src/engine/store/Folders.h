#pragma once
// The game's three folders, as a phone gives them to an app:
//   persistent data   $XDG_DATA_HOME/drivegame  (fallback ~/.local/share/drivegame)
//   temporary cache   $XDG_CACHE_HOME/drivegame (fallback ~/.cache/drivegame)
//   streaming assets  <assets root>/StreamingAssets, the assets root being DG_ASSETS_DIR
// Each can be overridden (the game's --data-dir, tests' temporary folders); an empty
// override goes back to the default. Paths come back without a trailing '/', so
// callers join with "/" + name. The persistent and cache folders are created when
// asked for; the streaming assets are shipped, read-only, and never created.
// Safe from any thread.
//
// RemoveInterruptedWrites runs once at start-up: a write killed midway (a crash, a
// power cut, the player closing the game) leaves its temporary file for good, and a
// downloaded archive's is megabytes. Only the game's own temporary names in the
// persistent and cache folders themselves, of writer processes that no longer run,
// are removed (see AtomicFile::RemoveLeftovers); one log line tells what went.
#include <cstddef>
#include <string>

namespace engine {

class Folders {
public:
    static std::string PersistentData();
    static std::string TemporaryCache();
    static std::string StreamingAssets();
    static std::string AssetsRoot();

    static void SetPersistentData(std::string dir);
    static void SetTemporaryCache(std::string dir);
    static void SetStreamingAssets(std::string dir);
    static void SetAssetsRoot(std::string dir);

    // The number of leftover temporary files removed from the persistent and cache folders.
    static size_t RemoveInterruptedWrites();
};

}  // namespace engine
