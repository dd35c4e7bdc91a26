#include "engine/store/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/AtomicFile.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "drivegame";

struct Overrides {
    std::mutex mu;
    std::string persistent;
    std::string cache;
    std::string streaming;
};

Overrides& State() {
    static Overrides* s = new Overrides();  // never destroyed: threads may ask during exit
    return *s;
}

std::string TrimTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// XDG base folders must be absolute; a relative value is ignored, as the base-directory
// rules ask, so a stray variable cannot scatter saves relative to the working folder.
std::string XdgFolder(const char* var, const char* homeRelative) {
    if (const char* v = std::getenv(var); v && v[0] == '/') {
        return TrimTrailingSlashes(v) + "/" + kAppFolder;
    }
    std::string home = HomeDir();
    if (home.empty()) {
        // No home at all (a bare service account): keep going in the working folder
        // rather than refusing to save.
        return std::string(".") + "/" + homeRelative + "/" + kAppFolder;
    }
    return TrimTrailingSlashes(home) + "/" + homeRelative + "/" + kAppFolder;
}

std::string Created(std::string dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("[Folders] cannot create " + dir + ": " + ec.message());
    return dir;
}

std::string Get(std::string Overrides::*field) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.*field;
}

void Set(std::string Overrides::*field, std::string dir) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    s.*field = dir.empty() ? std::string() : TrimTrailingSlashes(std::move(dir));
}

// The folders' paths, not created.
std::string PersistentPath() {
    std::string dir = Get(&Overrides::persistent);
    return dir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : dir;
}

std::string CachePath() {
    std::string dir = Get(&Overrides::cache);
    return dir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : dir;
}

}  // namespace

std::string Folders::PersistentData() { return Created(PersistentPath()); }

std::string Folders::TemporaryCache() { return Created(CachePath()); }

// One assets root for the whole engine: the resource loader's.
std::string Folders::AssetsRoot() { return engine::Resources::AssetsRoot(); }

std::string Folders::StreamingAssets() {
    std::string dir = Get(&Overrides::streaming);
    return dir.empty() ? AssetsRoot() + "/StreamingAssets" : dir;
}

// A folder that does not exist holds no leftovers, and is not created for the look.
size_t Folders::RemoveInterruptedWrites() {
    std::vector<std::string> folders = {PersistentPath()};
    if (std::string cache = CachePath(); cache != folders.front()) folders.push_back(cache);
    size_t removed = 0;
    for (const std::string& folder : folders) {
        const AtomicFile::Leftovers l = AtomicFile::RemoveLeftovers(folder);
        removed += l.removed;
        if (l.removed) {
            Log::Info("[Folders] removed " + std::to_string(l.removed) +
                      " temporary files of interrupted writes (" + std::to_string(l.bytes) + " bytes) from " +
                      folder);
        }
        if (l.failed) {
            Log::Warning("[Folders] cannot remove " + std::to_string(l.failed) +
                         " temporary files of interrupted writes from " + folder);
        }
    }
    return removed;
}

void Folders::SetPersistentData(std::string dir) { Set(&Overrides::persistent, std::move(dir)); }
void Folders::SetTemporaryCache(std::string dir) { Set(&Overrides::cache, std::move(dir)); }
void Folders::SetStreamingAssets(std::string dir) { Set(&Overrides::streaming, std::move(dir)); }
void Folders::SetAssetsRoot(std::string dir) {
    engine::Resources::SetAssetsRoot(dir.empty() ? TrimTrailingSlashes(DG_ASSETS_DIR)
                                                 : TrimTrailingSlashes(dir));
}

}  // namespace engine
