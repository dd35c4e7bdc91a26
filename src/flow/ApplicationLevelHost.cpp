/*
 * Answers a level's questions by looking up the GameApplication instance on each call, so no game
 * state is kept here. With no instance the getters return neutral values and the commands do
 * nothing. ChooseCar gathers the templates and the saved look of the car, replacing what cannot be
 * found where a default exists. The standalone host makes sure the instance exists before a level
 * gets to use it.
 */
#include "flow/ApplicationLevelHost.h"

#include "engine/core/Log.h"
#include "flow/GameApplication.h"

namespace {

constexpr const char* TAG = "[DriveLevel] ";

// A level scene run without the flow controller finds the application object through
// this, registered before any scene loads.
const bool registered = (Base::LevelHost::SetStandaloneFactory(&StandaloneLevelHost::Get), true);

}  // namespace

bool ApplicationLevelHost::PlayedLevel() const {
    GameApplication* app = GameApplication::Instance();
    return app && app->PlayedLevel();
}

std::string ApplicationLevelHost::GetLevelName() const {
    GameApplication* app = GameApplication::Instance();
    return app ? app->GetLevelName() : std::string();
}

int ApplicationLevelHost::GetAudioOffset() const {
    GameApplication* app = GameApplication::Instance();
    return app ? app->AudioOffset : 0;
}

const GameParams& ApplicationLevelHost::GetGameParams() const {
    // The result is a reference, so the empty parameters are static and outlive the call.
    static const GameParams none{};
    GameApplication* app = GameApplication::Instance();
    return app ? app->GetGameParams() : none;
}

void ApplicationLevelHost::SaveLevel() {
    if (GameApplication* app = GameApplication::Instance()) app->SaveLevel();
}

void ApplicationLevelHost::AddCoin(int value) {
    if (GameApplication* app = GameApplication::Instance()) app->AddCoin(value, false);
}

// The car is settled first, because the save, and through it the wheel and hat, is looked up by
// the name of the car that will drive, which may not be the one picked.
Base::CarChoice ApplicationLevelHost::ChooseCar() const {
    Base::CarChoice choice;
    GameApplication* app = GameApplication::Instance();
    if (!app) return choice;
    // The car picked in the garage (the default one until the player picks another).
    const CarData* active = app->GetActiveCarData();
    if (!active || active->name.empty()) return choice;
    choice.car = app->GetCarTemplate(active->name);
    choice.carName = active->name;
    if (!choice.car) {
        const CarData* fallback = app->GetDefaultCarData();
        engine::Log::Error(std::string(TAG) + "the car \"" + active->name + "\" has no template" +
                           (fallback && fallback != active
                                ? "; the default car \"" + fallback->name + "\" drives instead"
                                : ""));
        // Skipped when the active car is itself the default: the same look-up has just failed.
        if (fallback && fallback != active) {
            choice.car = app->GetCarTemplate(fallback->name);
            choice.carName = fallback->name;
        }
    }
    if (!choice.car) {
        // The name is cleared too, so a caller does not get a name without a template.
        choice.carName.clear();
        return choice;
    }

    const CarSave* save = app->GetCarSave(choice.carName);
    // Without a save the car is returned with hasLook not set, and the colour, wheel and hat stay
    // at their initial values.
    if (!save) return choice;
    choice.hasLook = true;
    choice.color = save->color;
    choice.finishType = save->finishType;
    choice.wheel = save->wheel;
    choice.hat = save->hat;
    choice.colorValue = GameApplication::GetColorFromValue(save->color);
    if (const WheelData* wheel = app->GetWheelData(save->wheel))
        choice.wheelTemplate = app->GetWheelTemplate(wheel->name);
    // Reached both when the wheel number is unknown and when its template is missing. If the car
    // has no default wheel either, the template stays empty.
    if (!choice.wheelTemplate) {
        const CarData* data = app->GetCarData(choice.carName);
        const WheelData* fallback = data ? data->defaultWheel.get() : nullptr;
        engine::Log::Error(
            std::string(TAG) + "the wheel " + std::to_string(save->wheel) + " of the car \"" +
            choice.carName + "\" cannot be fitted; " +
            (fallback ? "its default wheel \"" + fallback->name + "\" is" : "the car's own wheels are") +
            " used instead");
        if (fallback) choice.wheelTemplate = app->GetWheelTemplate(fallback->name);
    }
    // A negative hat number means no hat and is not logged as an error.
    if (save->hat >= 0) {
        if (const HatData* hat = app->GetHatData(save->hat))
            choice.hatTemplate = app->GetHatTemplate(hat->name);
        if (!choice.hatTemplate)
            engine::Log::Error(std::string(TAG) + "the hat " + std::to_string(save->hat) + " of the car \"" +
                               choice.carName + "\" cannot be worn; the car drives without a hat");
    }
    return choice;
}

Base::LevelHost* StandaloneLevelHost::Get() {
    // Built on the first call, not during static initialization, when only the function's address
    // is registered. The application object is looked for again on every call.
    static StandaloneLevelHost host;
    if (!GameApplication::Instance()) GameApplication::Create();
    return &host;
}

void StandaloneLevelHost::SetWin(bool) {
    engine::Log::Info("[Level] won; there is no flow controller to go on");
}

void StandaloneLevelHost::SetLose() {
    engine::Log::Info("[Level] lost; there is no flow controller to go on");
}

void StandaloneLevelHost::BackToPlaylist() {
    engine::Log::Info("[Level] back to the song list; there is no flow controller to go on");
}

void StandaloneLevelHost::RetryLevel() {
    engine::Log::Info("[Level] retry; there is no flow controller to reload the level");
}

void StandaloneLevelHost::SkipLevel() {
    engine::Log::Info("[Level] skip; there is no flow controller to go on");
}
