#pragma once
// What another device did before the script: an account of a local provider's identity
// whose record already sits in the local cloud. The game's own paths cannot make one beside
// a guest record, since a device that signs in keeps its record bound to that account.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace GameScript {

class ScriptCloud {
public:
    // Signs a cloud app of its own in as `identity` of `provider` ("google" or "facebook"),
    // writes a record holding `coins` and signs out again. `timedOut` bounds every wait;
    // `failure` says why when it did not work.
    static engine::Routine MakeAccount(std::string provider, std::string identity, int coins,
                                       std::function<bool()> timedOut, std::string& failure);
};

}  // namespace GameScript
