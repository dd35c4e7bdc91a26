#pragma once
// The garage screen ("UI/Views/Garage"): keeps the 3D scene "Garage" loaded while it
// shows, puts the active car on the stand with its saved look, and switches between the
// customisation panels and a full view in which a screenshot can be shared. It previews
// what the player picks on the car and saves what the player pays for.
//
// Sharing: this platform's share sheet stands in as the saved file, whose path the screen
// shows ("screenshot.png" in the persistent data folder).
#include <array>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "flow/garage/Garage.h"
#include "screens/garage/CarColorPanel.h"
#include "screens/garage/ShopCarPanel.h"
#include "screens/garage/ShopCategoryPanel.h"
#include "screens/garage/ShopHatPanel.h"
#include "screens/garage/ShopWheelPanel.h"
#include "shell/catalogue/CarData.h"
#include "shell/views/UIView.h"

class GarageView : public UIView,
                   public CarColorPanel::IColorCallback,
                   public ShopCategoryPanel::IActionCallback {
    DG_COMPONENT("GarageView")
public:
    enum class PanelType : int32_t { NONE = -1, PAINT_COLOR = 0, WHEEL = 1, HAT = 2, CAR = 3, COUNT = 4 };
    static constexpr const char* SCENE_NAME = "Garage";
    static constexpr const char* SCREENSHOT_FILE_NAME = "screenshot.png";

    static inline bool GotoDetailView = false;
    static inline PanelType lastCustomizePanelType = PanelType::PAINT_COLOR;

    std::array<engine::Ref<engine::Object>, 4> panels;
    std::array<engine::Ref<engine::Object>, 4> categoryButtons;
    engine::Ref<engine::Object> fullscreenButton;
    engine::Ref<engine::Object> screenshotButton;
    engine::Ref<engine::Object> closeButton;
    engine::Ref<engine::Object> customizePanel;
    engine::Ref<engine::Text> sharedPathText;
    engine::Ref<CarColorPanel> paintColorPanel;
    engine::Ref<ShopWheelPanel> wheelPanel;
    engine::Ref<ShopHatPanel> hatPanel;
    engine::Ref<ShopCarPanel> carPanel;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("paintPanel", panels[0]);
        v("wheelPanel", panels[1]);
        v("hatPanel", panels[2]);
        v("carPanel", panels[3]);
        v("paintCategoryButton", categoryButtons[0]);
        v("wheelCategoryButton", categoryButtons[1]);
        v("hatCategoryButton", categoryButtons[2]);
        v("carCategoryButton", categoryButtons[3]);
        v("fullscreenButton", fullscreenButton);
        v("screenshotButton", screenshotButton);
        v("closeButton", closeButton);
        v("customizePanel", customizePanel);
        v("sharedPathText", sharedPathText);
        v("paintColorPanel", paintColorPanel);
        v("wheelListPanel", wheelPanel);
        v("hatListPanel", hatPanel);
        v("carListPanel", carPanel);
    }

    void Awake() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    void OnUnloaded() override;

    // The category tabs; nothing while the scene loads or unloads (no car to set up for).
    void ShowPaintColorPanel() { ShowPanelOnTap(PanelType::PAINT_COLOR); }
    void ShowWheelPanel() { ShowPanelOnTap(PanelType::WHEEL); }
    void ShowHatPanel() { ShowPanelOnTap(PanelType::HAT); }
    void ShowCarPanel() { ShowPanelOnTap(PanelType::CAR); }
    void ShowCustomizePanel(bool showCar);
    void ShowCustomizePanelWithCar() { ShowCustomizePanel(true); }
    void HidePanel() { ShowPanel(PanelType::NONE); }
    void TakeScreenshot();
    void Close();

    void ShowPanel(PanelType type);
    void ResetCar();
    void UpdateUnlockButton();
    // Puts the named car on the stand with its own saved look (browsing the car list).
    void SelectCar(const std::string& carName);
    // Records the car on the stand as the player's and makes it the active car.
    void OnUnlockCar();
    // Held by the player's record, or priced VIP or CASH.
    static bool HasCar(const CarData& car);

    // ShopCategoryPanel::IActionCallback
    void NotifySelect(int id) override;
    void NotifyBuy(int id) override;

    // CarColorPanel::IColorCallback
    void ApplyColor(engine::Color color) override;
    void ApplyFinishType(CarFinishType finishType) override;
    void Save(engine::Color color, CarFinishType finishType) override;

    PanelType GetPanelType() const { return panelType; }
    DriveGame::Garage* GetGarage() const { return garage.Get(); }
    const std::string& GetCurrentCarName() const { return currentCarName; }
    bool IsTakingScreenshot() const { return screenshot.IsRunning(); }
    // The file the last screenshot went to; empty before one was saved.
    const std::string& GetSharedPath() const { return sharedPath; }

private:
    engine::Routine LoadScene();
    engine::Routine UnloadScene();
    engine::Routine ScreenshotRoutine();
    void PutCarOnStand(const std::string& name);
    void SetCategoryActive(PanelType type, bool value);
    void ShowPanelOnTap(PanelType type);
    void ShowCategories(bool value);
    void CleanupPanel(PanelType type);
    static DriveGame::Garage::CameraType CameraFor(PanelType type);

    engine::Ref<DriveGame::Garage> garage;
    PanelType panelType = PanelType::NONE;
    std::string currentCarName;
    std::string sharedPath;
    engine::RoutineHandle screenshot;
};
