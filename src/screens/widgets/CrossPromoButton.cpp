/*
 * Fills the tile from the promotion service and plays its image by moving a texture window over
 * the sheet. SetContent sets the texture, the name and the grid; SetGrid rewinds to the first
 * cell; Update then adds up real time and moves the window when the cell number changes.
 * hasContent gates both the animation and presses, and Hide clears it. Content under
 * NATIVE_AD_INDEX neither animates nor reacts to a press.
 */
#include "screens/widgets/CrossPromoButton.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "screens/common/ScreenLinks.h"
#include "services/promo/CrossPromo.h"

DG_REGISTER_COMPONENT(CrossPromoButton)

namespace {

constexpr const char* TEXTURE_WINDOW = "_Texture_ST";
// Past this a sheet is not a sheet: its cells would be under a pixel of any real image.
constexpr float MAX_GRID = 4096;

}  // namespace

void CrossPromoButton::Awake() {
    if (engine::RawImage* img = image.Get()) img->OwnMaterial();
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, &CrossPromoButton::OnButtonPressed);
}

void CrossPromoButton::ReadGrid(engine::Vec2 size, int& columns, int& rows) {
    // Zeros come first so that each early return reports an unknown grid.
    columns = rows = 0;
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    // Half way goes to the even number.
    const float c = std::nearbyint(size.x), r = std::nearbyint(size.y);
    // Checked while still floats, so the casts below stay within int range. 2.5 has become 2 and
    // passes; 0.5 has become 0 and is refused.
    if (c < 1 || r < 1 || c > MAX_GRID || r > MAX_GRID) return;
    columns = static_cast<int>(c);
    rows = static_cast<int>(r);
}

void CrossPromoButton::SetContent(int value) {
    gameObject()->SetActive(true);
    screens::Show(replacementObject, false);
    if (NativeAdPanel* p = nativeAdPanel.Get()) p->gameObject()->SetActive(false);
    screens::Show(normalPanel, true);
    index = value;
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    if (engine::RawImage* img = image.Get()) img->SetTexture(promo ? promo->GetTexture(index) : nullptr);
    if (engine::Text* t = GameName.Get()) t->SetText(promo ? promo->GetGameName(index) : std::string());
    hasContent = true;
    SetGrid(promo ? promo->GetGridSize(index) : engine::Vec2{0, 0});
    if (engine::Animator* a = animator.Get()) a->SetTrigger("show");
}

void CrossPromoButton::SetGrid(engine::Vec2 size) {
    ReadGrid(size, crossPromoCol, crossPromoRow);
    crossPromoScale = GridKnown() ? engine::Vec2{1.0f / static_cast<float>(crossPromoCol),
                                                 1.0f / static_cast<float>(crossPromoRow)}
                                  : engine::Vec2{1, 1};
    crossPromoTime = 0;
    crossPromoFrame = 0;
    // Written at once, since Update writes the window only on a change of cell and would leave the
    // old one up until then.
    UpdateCrossPromoFrame();
}

void CrossPromoButton::UpdateCrossPromoFrame() {
    if (!GridKnown()) {
        window = {1, 1, 0, 0};
    } else {
        // With 4 columns and 2 rows, cell 5 is row 1, column 1: tiling (0.25, 0.5), offset (0.25,
        // 0). The y offset counts from the bottom, so the row is flipped and row 0 gets 0.5.
        const int row = crossPromoFrame / crossPromoCol;
        const int col = crossPromoFrame - crossPromoCol * row;
        window = {crossPromoScale.x, crossPromoScale.y, crossPromoScale.x * static_cast<float>(col),
                  crossPromoScale.y * static_cast<float>(crossPromoRow - 1 - row)};
    }
    if (engine::RawImage* img = image.Get())
        if (const auto& m = img->OwnMaterial()) m->SetVector(TEXTURE_WINDOW, window);
}

void CrossPromoButton::Hide() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("hide");
    gameObject()->SetActive(false);
    screens::Show(replacementObject, true);
    hasContent = false;
    if (engine::RawImage* img = image.Get()) img->SetTexture(nullptr);
}

void CrossPromoButton::OnButtonPressed() {
    if (!hasContent || index == NATIVE_AD_INDEX) return;
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance()) promo->OnCrossPromoTap(index);
}

void CrossPromoButton::Update() {
    if (!hasContent || index == NATIVE_AD_INDEX || !GridKnown()) return;
    crossPromoTime += engine::Time::unscaledDeltaTime();
    const int before = crossPromoFrame;
    // A long frame can pass several cells: 0.12 s advances 2 and keeps about 0.02 s for the next
    // frame, so the rate does not drift.
    while (crossPromoTime > CROSS_PROMO_FRAME_TIME) {
        crossPromoFrame++;
        crossPromoTime -= CROSS_PROMO_FRAME_TIME;
    }
    // GridKnown above rules out a zero divisor. A sheet of one cell wraps back to 0 and writes
    // nothing.
    crossPromoFrame %= crossPromoRow * crossPromoCol;
    if (crossPromoFrame != before) UpdateCrossPromoFrame();
}
