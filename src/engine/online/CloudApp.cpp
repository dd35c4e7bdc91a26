/*
 * Takes ownership of the app's authentication and database, which live as long as the app.
 */
#include "engine/online/CloudApp.h"

namespace engine::online {

CloudApp::CloudApp(std::string name, std::unique_ptr<Auth> auth, std::unique_ptr<Database> database)
    : name_(std::move(name)), auth_(std::move(auth)), database_(std::move(database)) {}

}  // namespace engine::online
