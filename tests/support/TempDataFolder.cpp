#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"

namespace testsupport {

namespace {
// The innermost TempDataFolder alive: what a closing one hands the folders back to.
TempDataFolder* current = nullptr;
}  // namespace

TempDataFolder::TempDataFolder(std::string_view prefix) : folder_(prefix), outer_(current) {
    current = this;
    Apply();
}

TempDataFolder::~TempDataFolder() {
    if (current != this) ADD_FAILURE() << "temporary data folders closed out of order: " << path();
    current = outer_;
    engine::Preferences::CloseShared();
    if (outer_)
        outer_->Apply();
    else {
        engine::Folders::SetPersistentData("");
        engine::Folders::SetTemporaryCache("");
    }
    if (setsStreaming_ && !(outer_ && outer_->setsStreaming_)) engine::Folders::SetStreamingAssets("");
}

std::string TempDataFolder::PreferencesFile() const { return File(engine::Preferences::kFileName); }

void TempDataFolder::SetStreamingAssets(const std::string& dir) {
    setsStreaming_ = true;
    streaming_ = dir;
    engine::Folders::SetStreamingAssets(dir);
}

void TempDataFolder::Apply() const {
    // An empty path would send the game to the real user folder: leave the defaults alone
    // and let the failure from making the folder speak.
    if (path().empty()) return;
    engine::Folders::SetPersistentData(path());
    // The cache too: start-up sweeps it, and a test must never touch the developer's own.
    engine::Folders::SetTemporaryCache(File("cache"));
    engine::Preferences::OpenShared(PreferencesFile());
    if (setsStreaming_) engine::Folders::SetStreamingAssets(streaming_);
}

}  // namespace testsupport
