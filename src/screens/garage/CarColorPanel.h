#pragma once
// The garage's paint panel: a colour picked by hue (0 to 360), saturation and brightness
// sliders and a finish picked from tabs. Each pick is previewed through the callback; a
// pick that differs from the saved paint shows the unlock button with the paint price, and
// once that is paid the callback saves it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "screens/shop/UnlockButton.h"
#include "shell/catalogue/CarFinishType.h"
#include "shell/widgets/TabGroup.h"

class CarColorPanel : public engine::Component {
    DG_COMPONENT("CarColorPanel")
public:
    class IColorCallback {
    public:
        virtual ~IColorCallback() = default;
        virtual void ApplyColor(engine::Color color) = 0;
        virtual void ApplyFinishType(CarFinishType finishType) = 0;
        virtual void Save(engine::Color color, CarFinishType finishType) = 0;
    };

    engine::Ref<engine::Slider> colorSlider;
    engine::Ref<engine::Slider> saturationSlider;
    engine::Ref<engine::Slider> brightnessSlider;
    engine::Ref<engine::UIImage> colorCircle;
    engine::Ref<engine::UIImage> saturationBarImage;
    engine::Ref<TabGroup> carFinishGroup;
    engine::Ref<UnlockButton> buyButton;
    engine::Ref<engine::Object> ownedButton;

    template <class V>
    void Fields(V& v) {
        v("colorSlider", colorSlider);
        v("saturationSlider", saturationSlider);
        v("brightnessSlider", brightnessSlider);
        v("colorCircle", colorCircle);
        v("saturationBarImage", saturationBarImage);
        v("carFinishGroup", carFinishGroup);
        v("buyButton", buyButton);
        v("ownedButton", ownedButton);
    }

    void Awake() override;

    // The callback must outlive the panel's use (the garage screen holds both).
    void Init(IColorCallback* cb);
    void SetColor(engine::Color color);
    void SetFinishType(CarFinishType finishType);
    engine::Color GetColor() const;
    static engine::Color GetColor(float hue, float saturation, float brightness);
    engine::Color GetHueColor() const;
    void UpdateColor();
    void UpdateSaturationBar();
    void UpdateBuyButton();
    void OnColorChanged(float);
    void OnSaturationChanged(float);
    void OnBrightnessChanged(float);
    void OnFinishTypeSet(int id);
    void OnBuy();

    bool IsChangePending() const { return curColor != baseColor || curFinish != baseFinish; }
    int GetCurColor() const { return curColor; }
    CarFinishType GetCurFinish() const { return curFinish; }

private:
    float Value(const engine::Ref<engine::Slider>& s) const;

    IColorCallback* callback = nullptr;
    int baseColor = 0;
    CarFinishType baseFinish = CarFinishType::STANDARD;
    int curColor = 0;
    CarFinishType curFinish = CarFinishType::STANDARD;
};
