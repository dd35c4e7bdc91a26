/*
 * Gives every language button a tap handler carrying its list index, paints the buttons and flags
 * when the view loads, and on a tap loads that language and closes.
 */
#include "screens/settings/LanguageView.h"

#include "engine/ui/Button.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(LanguageView)

void LanguageView::Awake() {
    UIView::Awake();
    engine::Ref<LanguageView> self(this);
    for (size_t i = 0; i < languageButtonImages.size(); i++) {
        engine::UIImage* image = languageButtonImages[i].Get();
        engine::Button* button = image ? image->gameObject()->GetComponent<engine::Button>() : nullptr;
        // A slot without an image or Button is skipped but keeps its place, so later buttons still
        // match their language index.
        if (!button) continue;
        const int id = static_cast<int>(i);
        button->onClick.Add([self, id] {
            if (LanguageView* v = self.Get()) v->OnButtonClick(id);
        });
    }
}

void LanguageView::OnLoaded() {
    activeId = -1;
    GameApplication* app = GameApplication::Instance();
    // Without an app this is -1, which equals no index, so every button gets the inactive colour.
    const int current = app ? app->GetLanguageIndex() : -1;
    for (size_t i = 0; i < languageImages.size(); i++) {
        const int id = static_cast<int>(i);
        if (i < languageButtonImages.size())
            if (engine::UIImage* b = languageButtonImages[i].Get())
                b->SetColor(id == current ? activeColor : inactiveColor);
        if (engine::UIImage* flag = languageImages[i].Get(); flag && app) {
            flag->SetSprite(app->GetLanguageSprite(id));
            flag->SetNativeSize();
        }
    }
}

void LanguageView::OnButtonClick(int id) {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (id == activeId) return;
    // Set before loading, so a second tap on this button stops at the check above.
    activeId = id;
    if (GameApplication* app = GameApplication::Instance()) app->LoadLanguage(id);
    OnClose();
}
