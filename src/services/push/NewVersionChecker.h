#pragma once
// Asks the maker's service for the newest build of the game in the store and tells whether
// it is newer than the running one. A check that succeeded is not repeated; a failed or
// unreadable one may be. Nothing in the game starts it yet. Main thread only.
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/SingletonMonoBehavior.h"

namespace Orvane::SDK {

class NewVersionChecker : public Orvane::Utilities::SingletonMonoBehavior<NewVersionChecker> {
    DG_COMPONENT("NewVersionChecker")
public:
    static constexpr const char* UPDATER_API = "rc/build";
    static constexpr std::string_view TAG = "[NewVersionChecker]";

    template <class V>
    void Fields(V&) {}

    void StartCheckingNewVersion(const GameInfo& gameInfo);
    bool IsChecking() const { return checkingCoroutine.IsRunning(); }
    bool HasNewVersionOnStore() const { return hasNewBuildVersion; }
    bool IsNewVersionChecked() const { return isNewVersionChecked; }
    void ResetChecker() { hasNewBuildVersion = false; }

private:
    engine::Routine CheckingNewVersion(GameInfo gameInfo);

    bool isNewVersionChecked = false;
    engine::RoutineHandle checkingCoroutine;
    bool hasNewBuildVersion = false;
};

}  // namespace Orvane::SDK
