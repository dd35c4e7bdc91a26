#pragma once
// One app of the cloud services: its own authentication (its own current user) and its own
// database handle, whose requests act for that user. The default app is the game's; a
// second, named app ("Secondary") signs in to another account beside it, so that an
// account-to-account merge can read the other account's record through it.
#include <memory>
#include <string>

#include "engine/online/Auth.h"
#include "engine/online/Database.h"

namespace engine::online {

class CloudApp {
public:
    CloudApp(std::string name, std::unique_ptr<Auth> auth, std::unique_ptr<Database> database);
    const std::string& name() const { return name_; }
    Auth& auth() { return *auth_; }
    Database& database() { return *database_; }

private:
    std::string name_;
    std::unique_ptr<Auth> auth_;
    std::unique_ptr<Database> database_;
};

}  // namespace engine::online
