/*
 * Keeps the paint sliders, finish tabs and buy button in step with two states: the saved paint
 * (base) and the present pick (cur). SetColor and SetFinishType load a saved paint into both, so
 * nothing is pending. Slider and tab events then move only the pick and pass it to the callback as
 * a preview. OnBuy makes the pick the new base and hands it to the callback to save.
 */
#include "screens/garage/CarColorPanel.h"

#include <algorithm>
#include <cmath>

#include "flow/GameApplication.h"

DG_REGISTER_COMPONENT(CarColorPanel)

void CarColorPanel::Awake() {
    // The bar's own material, so its hue leaves every other user of the material alone.
    if (engine::UIImage* bar = saturationBarImage.Get(); bar && bar->material())
        bar->SetMaterial(engine::Material::CopyOf(*bar->material()));
    if (engine::Slider* s = colorSlider.Get()) s->onValueChanged.Add(this, &CarColorPanel::OnColorChanged);
    if (engine::Slider* s = saturationSlider.Get())
        s->onValueChanged.Add(this, &CarColorPanel::OnSaturationChanged);
    if (engine::Slider* s = brightnessSlider.Get())
        s->onValueChanged.Add(this, &CarColorPanel::OnBrightnessChanged);
    if (TabGroup* tabs = carFinishGroup.Get()) {
        // The tab group keeps a handle instead of a bare this, and looks the panel up on each
        // call; nothing happens once the handle gives null.
        engine::Ref<CarColorPanel> self(this);
        tabs->OnSelect = [self](int id) {
            if (CarColorPanel* p = self.Get()) p->OnFinishTypeSet(id);
        };
    }
}

void CarColorPanel::Init(IColorCallback* cb) {
    callback = cb;
    if (UnlockButton* b = buyButton.Get()) {
        engine::Ref<CarColorPanel> self(this);
        b->SetCallback([self] {
            if (CarColorPanel* p = self.Get()) p->OnBuy();
        });
        const GameApplication* app = GameApplication::Instance();
        b->Init(app ? app->GetGameParams().paintPrice : Price{});
    }
}

float CarColorPanel::Value(const engine::Ref<engine::Slider>& s) const {
    const engine::Slider* slider = s.Get();
    return slider ? slider->value() : 0;
}

void CarColorPanel::SetColor(engine::Color c) {
    // Colours are compared as the integers made here, so a slider move too small to change the
    // integer is no pending change.
    baseColor = curColor = GameApplication::GetValueFromColor(c);
    const float v = std::max({c.r, c.g, c.b});
    const float d = v - std::min({c.r, c.g, c.b});
    float hue = 0;
    // A grey has no hue: it stays at 0, and the division by d is avoided.
    if (d > 0.00001f) {
        // The largest channel picks the sector. (1, 0.5, 0) has d = 1 and gives 60 x 0.5 = 30
        // degrees.
        if (v == c.r)
            hue = 60 * (c.g - c.b) / d;
        else if (v == c.g)
            hue = 60 * ((c.b - c.r) / d + 2);
        else
            hue = 60 * ((c.r - c.g) / d + 4);
        // Red largest with more blue than green comes out negative: (1, 0, 0.5) gives -30, which
        // becomes 330.
        if (hue < 0) hue += 360;
    }
    const float saturation = v <= 0.00001f ? 0 : d / v;
    // Without notifying: the saved colour is no pick to preview or pay for.
    if (engine::Slider* s = colorSlider.Get()) s->SetValueWithoutNotify(hue);
    if (engine::Slider* s = saturationSlider.Get()) s->SetValueWithoutNotify(saturation);
    if (engine::Slider* s = brightnessSlider.Get()) s->SetValueWithoutNotify(v);
    // The sliders were set silently, so what their handlers would have refreshed is refreshed by
    // hand, after the sliders because GetHueColor reads them.
    if (engine::UIImage* circle = colorCircle.Get()) circle->SetColor(GetHueColor());
    UpdateSaturationBar();
    UpdateBuyButton();
}

void CarColorPanel::SetFinishType(CarFinishType f) {
    // Set before the tab is selected, so that an OnSelect call made by the selection would find
    // the same finish and no change.
    curFinish = baseFinish = f;
    if (TabGroup* tabs = carFinishGroup.Get()) tabs->SelectTab(static_cast<int>(f));
    UpdateBuyButton();
}

engine::Color CarColorPanel::GetColor(float h, float s, float v) {
    h = std::clamp(h, 0.0f, 360.0f);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    // The reverse of the sums in SetColor. For hue 210, saturation 0.5 and brightness 0.8: c =
    // 0.4, hp = 3.5, x = 0.2 and m = 0.4. The fourth sector sets g = x and b = c, and adding m
    // gives (0.4, 0.6, 0.8).
    const float c = s * v;
    const float hp = h / 60;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    if (hp <= 1) {
        r = c, g = x;
    } else if (hp <= 2) {
        r = x, g = c;
    } else if (hp <= 3) {
        g = c, b = x;
    } else if (hp <= 4) {
        g = x, b = c;
    } else if (hp <= 5) {
        r = x, b = c;
    } else {
        // Hue 360 ends here with x = 0, which is the same red as hue 0.
        r = c, b = x;
    }
    return {r + m, g + m, b + m, 1};
}

engine::Color CarColorPanel::GetColor() const {
    return GetColor(Value(colorSlider), Value(saturationSlider), Value(brightnessSlider));
}

engine::Color CarColorPanel::GetHueColor() const { return GetColor(Value(colorSlider), 1, 1); }

void CarColorPanel::UpdateSaturationBar() {
    engine::UIImage* bar = saturationBarImage.Get();
    if (!bar) return;
    if (const auto& m = bar->material())
        m->SetFloat("_Hue", std::clamp(Value(colorSlider) / 360, 0.0f, 10.0f));
    bar->SetColor(GetHueColor());
}

void CarColorPanel::OnColorChanged(float) {
    // Only the hue shows in the circle and the bar, so the other two sliders go straight to
    // UpdateColor.
    if (engine::UIImage* circle = colorCircle.Get()) circle->SetColor(GetHueColor());
    UpdateSaturationBar();
    UpdateColor();
}

void CarColorPanel::OnSaturationChanged(float) { UpdateColor(); }

void CarColorPanel::OnBrightnessChanged(float) { UpdateColor(); }

void CarColorPanel::UpdateColor() {
    const engine::Color c = GetColor();
    // Stored before the button update, which compares it with baseColor.
    curColor = GameApplication::GetValueFromColor(c);
    UpdateBuyButton();
    if (callback) callback->ApplyColor(c);
}

void CarColorPanel::OnFinishTypeSet(int id) {
    // A negative id stands for no finish and leaves the pick as it is.
    if (id < 0) return;
    curFinish = static_cast<CarFinishType>(id);
    UpdateBuyButton();
    if (callback) callback->ApplyFinishType(curFinish);
}

void CarColorPanel::UpdateBuyButton() {
    const bool pending = IsChangePending();
    // A price of type EMPTY keeps the buy button hidden even with a change pending; the owned mark
    // is then hidden too.
    if (UnlockButton* b = buyButton.Get())
        b->gameObject()->SetActive(pending && b->GetPriceType() != PriceType::EMPTY);
    if (engine::Object* o = ownedButton.Get()) o->SetActive(!pending);
}

void CarColorPanel::OnBuy() {
    const engine::Color c = GetColor();
    const TabGroup* tabs = carFinishGroup.Get();
    // The finish is read again from the tabs, as the colour is from the sliders, so what is saved
    // is what the widgets show.
    if (tabs && tabs->activeTabButtonId >= 0) curFinish = static_cast<CarFinishType>(tabs->activeTabButtonId);
    curColor = GameApplication::GetValueFromColor(c);
    // Moving the base first leaves nothing pending, so the update below swaps the buy button for
    // the owned mark.
    baseColor = curColor;
    baseFinish = curFinish;
    UpdateBuyButton();
    if (callback) callback->Save(c, curFinish);
}
