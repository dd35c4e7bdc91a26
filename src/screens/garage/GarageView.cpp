/*
 * Runs the garage screen: it loads the garage scene, puts a car on the stand and switches between
 * the paint, wheel, hat and car panels. Showing the view starts LoadScene and hiding it starts
 * UnloadScene; in between, panels change through ShowPanel. Panels report picks through
 * NotifySelect, ApplyColor and ApplyFinishType, which change only the stand, while Save and
 * OnUnlockCar write to the player's record. currentCarName is the car on the stand, which can
 * differ from the active car while cars are being browsed.
 */
#include "screens/garage/GarageView.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/Folders.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/CarOwnership.h"
#include "screens/common/ScreenLinks.h"
#include "screens/garage/CategoryButton.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(GarageView)

using DriveGame::Garage;

namespace {
constexpr const char* TAG = "[GarageView] ";
}

void GarageView::Awake() {
    UIView::Awake();
    // The order matters: PanelType values are used as indexes into categoryButtons and panels, so
    // button 0 has to be paint, 1 wheel, 2 hat and 3 car.
    screens::OnClick(categoryButtons[0], this, &GarageView::ShowPaintColorPanel);
    screens::OnClick(categoryButtons[1], this, &GarageView::ShowWheelPanel);
    screens::OnClick(categoryButtons[2], this, &GarageView::ShowHatPanel);
    screens::OnClick(categoryButtons[3], this, &GarageView::ShowCarPanel);
    screens::OnClick(fullscreenButton, this, &GarageView::HidePanel);
    screens::OnClick(screenshotButton, this, &GarageView::TakeScreenshot);
    screens::OnClick(closeButton, this, &GarageView::Close);
}

void GarageView::PlayShowAnimation() { StartRoutine(LoadScene()); }

void GarageView::PlayHideAnimation() { StartRoutine(UnloadScene()); }

void GarageView::OnUnloaded() {
    UIView::OnUnloaded();
    // UnloadScene drops the handle when it starts, so there is a garage to destroy here only when
    // the view goes away without that routine having run.
    if (Garage* g = garage.Get()) g->Destroy();
    garage.Reset();
}

void GarageView::ShowPanelOnTap(PanelType type) {
    // Taps are dropped while the scene loads or unloads. ShowPanel itself has no such check, so it
    // is for calls that come from code.
    if (!isInMenuTransision) ShowPanel(type);
}

void GarageView::ShowCategories(bool value) {
    for (const auto& b : categoryButtons) screens::Show(b, value);
}

engine::Routine GarageView::LoadScene() {
    // Stays true across the wait below and is lowered as the last step, once the garage, the stand
    // and the panels are ready.
    isInMenuTransision = true;
    ShowCategories(false);
    engine::World* world = engine::World::Get();
    auto op = world ? world->LoadSceneAsync(SCENE_NAME) : nullptr;
    // Without a world or a load operation the routine goes on, and the missing garage is logged
    // below.
    if (op) co_await op;
    // Looked up only after the wait, because the garage comes with the loaded scene.
    garage = engine::Ref<Garage>(Garage::Instance());
    if (Garage* g = garage.Get(); g && world) world->SetActiveScene(g->gameObject()->scene());
    if (!garage.Get()) engine::Log::Error(std::string(TAG) + "the scene \"Garage\" has no garage");
    if (CarColorPanel* p = paintColorPanel.Get()) p->Init(this);
    const GameApplication* app = GameApplication::Instance();
    const CarData* active = app ? app->GetActiveCarData() : nullptr;
    currentCarName = active ? active->name : "";
    PutCarOnStand(currentCarName);
    // Set directly, not through ShowPanel, which would treat a panel left from an earlier visit as
    // open or return early. The loop then hides all four panels, whatever state they were in.
    panelType = PanelType::NONE;
    for (int i = 0; i < 4; i++) {
        screens::Show(panels[static_cast<size_t>(i)], false);
        SetCategoryActive(static_cast<PanelType>(i), false);
    }
    UpdateUnlockButton();
    screens::Show(screenshotButton, true);
    // Opens a panel at once. Passing false means the car panel is not the one opened, even if it
    // was used last.
    if (GotoDetailView) ShowCustomizePanel(false);
    ShowCategories(true);
    isInMenuTransision = false;
}

engine::Routine GarageView::UnloadScene() {
    isInMenuTransision = true;
    ShowCategories(false);
    // Dropped before the scene unloads, so previews arriving during the wait find no garage and do
    // nothing.
    garage.Reset();
    engine::World* world = engine::World::Get();
    engine::Scene* scene = world ? world->GetSceneByName(SCENE_NAME) : nullptr;
    auto op = scene ? world->UnloadSceneAsync(scene) : nullptr;
    if (op) co_await op;
    isInMenuTransision = false;
}

void GarageView::PutCarOnStand(const std::string& name) {
    Garage* g = garage.Get();
    const GameApplication* app = GameApplication::Instance();
    if (!g || !app) return;
    const CarSave* save = app->GetCarSave(name);
    // A car without a save record leaves the stand empty.
    if (!save) {
        g->ClearCar();
        return;
    }
    const WheelData* wheel = app->GetWheelData(save->wheel);
    // A negative hat number means no hat; the garage then gets a null template, as it does for a
    // hat or wheel that is not found.
    const HatData* hat = save->hat >= 0 ? app->GetHatData(save->hat) : nullptr;
    g->AttachCar(
        name, GameApplication::GetColorFromValue(save->color), static_cast<CarFinishType>(save->finishType),
        wheel ? app->GetWheelTemplate(wheel->name) : nullptr, hat ? app->GetHatTemplate(hat->name) : nullptr);
}

Garage::CameraType GarageView::CameraFor(PanelType type) {
    switch (type) {
        case PanelType::PAINT_COLOR:
            return Garage::CameraType::PAINT_VIEW;
        case PanelType::WHEEL:
            return Garage::CameraType::WHEEL_VIEW;
        case PanelType::HAT:
            return Garage::CameraType::HAT_VIEW;
        case PanelType::CAR:
            return Garage::CameraType::CAR_VIEW;
        // With no panel open the whole car is framed.
        default:
            return Garage::CameraType::FULL_VIEW;
    }
}

void GarageView::SetCategoryActive(PanelType type, bool value) {
    const auto i = static_cast<size_t>(type);
    // Turns away types that have no button. A negative value is caught as well, since the cast
    // wraps it to a huge size_t.
    if (i >= categoryButtons.size()) return;
    if (engine::Object* o = categoryButtons[i].Get())
        if (auto* b = o->GetComponent<CategoryButton>()) b->SetActive(value);
}

// The paint panel has nothing to clean up, so it has no branch.
void GarageView::CleanupPanel(PanelType type) {
    if (type == PanelType::CAR) {
        if (ShopCarPanel* p = carPanel.Get()) p->Cleanup();
    } else if (type == PanelType::HAT) {
        if (ShopHatPanel* p = hatPanel.Get()) p->Cleanup();
    } else if (type == PanelType::WHEEL) {
        if (ShopWheelPanel* p = wheelPanel.Get()) p->Cleanup();
    }
}

void GarageView::ShowPanel(PanelType type) {
    // A tap on the open panel's own tab ends here, so its previews are kept and it is not set up
    // again.
    if (type == panelType) return;
    if (panelType != PanelType::NONE) {
        // Has to run before the new panel is set up, because it may change currentCarName. If car
        // A is active and B is being browsed, tapping the hat tab puts A back on the stand, and
        // the hat panel is then set up for A.
        ResetCar();
        screens::Show(panels[static_cast<size_t>(panelType)], false);
        SetCategoryActive(panelType, false);
        CleanupPanel(panelType);
    }
    // Set before the panels are set up: NotifySelect, ApplyColor and ApplyFinishType test it, so a
    // pick reported during the setup would otherwise be judged by the old panel.
    panelType = type;
    if (type != PanelType::NONE && type != PanelType::COUNT) {
        // Remembered so that Close can bring this panel back from the full view.
        lastCustomizePanelType = type;
        screens::Show(panels[static_cast<size_t>(type)], true);
        SetCategoryActive(type, true);
    }
    UpdateUnlockButton();
    screens::Show(screenshotButton, type == PanelType::NONE);
    if (Garage* g = garage.Get()) g->SetActiveCamera(CameraFor(type));
    if (type == PanelType::HAT) {
        if (ShopHatPanel* p = hatPanel.Get()) p->Init(this, currentCarName);
    } else if (type == PanelType::WHEEL) {
        if (ShopWheelPanel* p = wheelPanel.Get()) p->Init(this, currentCarName);
    } else if (type == PanelType::CAR) {
        if (ShopCarPanel* p = carPanel.Get()) p->Init(this);
    } else if (type == PanelType::PAINT_COLOR) {
        const GameApplication* app = GameApplication::Instance();
        const CarSave* save = app ? app->GetCarSave(currentCarName) : nullptr;
        if (CarColorPanel* p = paintColorPanel.Get(); p && save) {
            // These two load the saved paint as the panel's base, so it opens with no change
            // pending.
            p->SetColor(GameApplication::GetColorFromValue(save->color));
            p->SetFinishType(static_cast<CarFinishType>(save->finishType));
        }
    }
}

void GarageView::ShowCustomizePanel(bool showCar) {
    // Swaps a remembered car panel for paint when the caller does not want cars shown.
    if (!showCar && lastCustomizePanelType == PanelType::CAR) lastCustomizePanelType = PanelType::PAINT_COLOR;
    ShowPanel(lastCustomizePanelType);
}

void GarageView::UpdateUnlockButton() {
    // Depends on panelType alone, so call it after that has changed. It shows the fullscreen
    // button even where SelectCar had hidden it for a car the player does not own.
    const bool shown = panelType != PanelType::NONE;
    screens::Show(fullscreenButton, shown);
    screens::Show(customizePanel, shown);
}

void GarageView::ResetCar() {
    const GameApplication* app = GameApplication::Instance();
    const CarData* active = app ? app->GetActiveCarData() : nullptr;
    const std::string activeName = active ? active->name : "";
    // Leaves a browsed car for the active one. The fullscreen button is shown again because
    // SelectCar may have hidden it.
    if (currentCarName != activeName) {
        currentCarName = activeName;
        screens::Show(fullscreenButton, true);
    }
    // The stand shows the saved look again, whatever was previewed.
    PutCarOnStand(currentCarName);
}

bool GarageView::HasCar(const CarData& car) { return screens::OwnsCar(car); }

void GarageView::SelectCar(const std::string& carName) {
    currentCarName = carName;
    const GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(carName) : nullptr;
    // Looking at a car the player does not own hides the button that leaves the panel for the full
    // view.
    screens::Show(fullscreenButton, car && HasCar(*car));
    PutCarOnStand(carName);
}

void GarageView::NotifySelect(int id) {
    const GameApplication* app = GameApplication::Instance();
    if (!app) return;
    if (panelType == PanelType::CAR) {
        // An id that matches no car leaves the stand and currentCarName alone.
        if (const CarData* car = app->GetCarData(id)) SelectCar(car->name);
        return;
    }
    Garage* g = garage.Get();
    if (!g) return;
    if (panelType == PanelType::HAT) {
        // A negative id is the choice of no hat; an unknown one also takes the hat off. Wheels
        // differ: an unknown id there changes nothing, since a car has no wheel-less choice.
        const HatData* hat = id >= 0 ? app->GetHatData(id) : nullptr;
        if (hat)
            g->SetCarHat(app->GetHatTemplate(hat->name));
        else
            g->UnsetCarHat();
    } else if (panelType == PanelType::WHEEL) {
        if (const WheelData* wheel = app->GetWheelData(id))
            g->SetCarWheel(app->GetWheelTemplate(wheel->name));
    }
}

void GarageView::NotifyBuy(int id) {
    if (panelType != PanelType::CAR) return;
    const GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(id) : nullptr;
    // Asks for ownership again after a purchase, so the button hidden by SelectCar can return.
    screens::Show(fullscreenButton, car && HasCar(*car));
}

void GarageView::OnUnlockCar() {
    screens::PlaySound(SoundIDs::SFX_UNLOCK);
    GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(currentCarName) : nullptr;
    if (!car) return;
    app->SaveCar(car->id, false);
    // Making it active saves the record; when it was active already, save it all the same.
    if (!app->SetActiveCar(car->id, true)) app->UploadData();
    screens::SendEvent("car_buy", car->name);
    // The car panel may have hidden the fullscreen button while the car was still locked; this
    // brings it back.
    UpdateUnlockButton();
}

void GarageView::ApplyColor(engine::Color color) {
    // Once the paint panel is left, ShowPanel has restored the saved look, and a late slider event
    // must not paint over it.
    if (panelType != PanelType::PAINT_COLOR) return;
    if (Garage* g = garage.Get()) g->SetCarColor(color);
}

void GarageView::ApplyFinishType(CarFinishType finishType) {
    if (panelType != PanelType::PAINT_COLOR) return;
    if (Garage* g = garage.Get()) g->SetCarFinishType(finishType);
}

void GarageView::Save(engine::Color color, CarFinishType finishType) {
    if (panelType != PanelType::PAINT_COLOR) return;
    if (Garage* g = garage.Get()) g->SetCarColor(color);
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    // Kept as two separate calls: joined with ||, the finish would not be stored whenever the
    // colour had changed.
    const bool colorChanged = app->SetCarColor(currentCarName, color, true);
    const bool finishChanged = app->SetCarFinishType(currentCarName, finishType, true);
    // Events go out only for the part that changed, so saving the same paint again sends none.
    if (colorChanged) {
        screens::SendEvent("car_color_change", currentCarName);
        screens::SendEvent("color_select", std::to_string(GameApplication::GetValueFromColor(color)));
    }
    if (finishChanged) {
        screens::SendEvent("car_pfinish_change", currentCarName);
        screens::SendEvent("pfinish_select", std::to_string(static_cast<int>(finishType)));
    }
}

void GarageView::Close() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // The button works in two stages. From the full view it reopens the last panel, the car panel
    // included; only with a panel open does it leave the garage.
    if (panelType == PanelType::NONE) {
        ShowCustomizePanel(true);
        return;
    }
    if (Game* game = Game::Instance()) game->CloseGarage();
}

void GarageView::TakeScreenshot() {
    // One shot at a time: with two running, the first could switch the canvas back on before the
    // second had read its frame.
    if (screenshot.IsRunning()) return;
    screenshot = StartRoutine(ScreenshotRoutine());
}

engine::Routine GarageView::ScreenshotRoutine() {
    co_await engine::NextFrame();
    UIManager* views = UIManager::Instance();
    if (views) views->SetCanvasVisible(false);
    // The pixels are read at the end of a frame that was drawn after the canvas was hidden, so the
    // interface is not in the picture.
    co_await engine::EndOfFrame();
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    engine::Image frame;
    const std::string path = engine::Folders::PersistentData() + "/" + SCREENSHOT_FILE_NAME;
    // The chain stops at the first failure, so no file is written from a frame that could not be
    // read.
    const bool saved = rs && rs->renderer().ReadPixels(nullptr, frame) && frame.SavePng(path);
    // Looked up again because the routine has waited since the first lookup. The canvas comes back
    // before the result is tested, so a failed save does not leave the interface hidden.
    if (UIManager* v = UIManager::Instance()) v->SetCanvasVisible(true);
    co_await engine::NextFrame();
    if (!saved) {
        engine::Log::Error(std::string(TAG) + "the screenshot could not be saved");
        co_return;
    }
    // Set only after a successful save, so a failure leaves the path of the last good shot.
    sharedPath = path;
    engine::Log::Info(std::string(TAG) + "screenshot shared as " + path);
    if (engine::Text* t = sharedPathText.Get()) {
        t->SetText(path);
        t->gameObject()->SetActive(true);
    }
}
