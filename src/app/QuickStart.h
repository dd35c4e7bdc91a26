#pragma once
// Until the start-up sequence exists: initialises the application object, starts the
// maker's services (ServiceStart: identity, user id, the remote configuration applied),
// reads the catalogues, binds the player's record (the account manager, on the device
// only when the cloud services are not there) and carries an older game's items into it,
// makes the campaign from the configuration's levels and starts its
// first song through the flow controller (or, when that song is locked or has no bundle,
// opens the song list), then fades out the overlay the load faded in. GameStart puts one into the Game scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class QuickStart : public engine::Component {
    DG_COMPONENT("QuickStart")
public:
    enum class Outcome { Pending, Playing, Failed };

    void Start() override;

    // How far the start got: a program that runs a set number of frames tells from this
    // whether the game really reached its first song (Playing; also when the song list
    // opened in its place).
    Outcome GetOutcome() const { return outcome; }
    const std::string& GetFailure() const { return failure; }
    // A GameInfo JSON file to use instead of the shipped settings (tests); set before Start.
    void SetGameInfoFile(std::string file) { gameInfoFile = std::move(file); }

private:
    engine::Routine Run();
    void Fail(const std::string& why);

    Outcome outcome = Outcome::Pending;
    std::string failure;
    std::string gameInfoFile;
};
