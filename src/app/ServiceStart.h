#pragma once
// Until the start-up sequence exists, what drivegame does with the maker's services at
// start: gathers the device's identity and loads the default cross-promotion, asks for the
// maker user id when online and none is stored and hands it to the tracker, the push
// registration and the cross-promotion fetch, loads the remote configuration (online, or
// the cached or shipped one) and applies it to the tracker and the application object. The
// configuration always comes, the built-in defaults at worst, and every request has a
// time-out, so this always ends.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "services/config/GameConfig.h"

class GameApplication;

namespace ServiceStart {

inline constexpr const char* GAME_INFO_RESOURCE = "Config/GameInfo";

// gameInfoFile: a GameInfo JSON file to use instead of the resource (tests); empty: the
// resource. The configuration applied lands in *applied.
engine::Routine Run(GameApplication& app, std::string gameInfoFile,
                    std::optional<Orvane::GameConfig>* applied);

// The campaign the configuration lists, in its order, without the songs the catalogue
// lacks. With no list, or nothing left of it, the current campaign (or, before there is
// one, the whole catalogue) stays; both are logged.
std::vector<std::string> CampaignLevels(const GameApplication& app, const Orvane::GameConfig& config);

// Saved at the end of a start-up, so the next one tells whether the build changed.
void MarkStartUpDone();

}  // namespace ServiceStart
