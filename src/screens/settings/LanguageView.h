#pragma once
// The language picker ("UI/Views/Language", opened from the settings screen): one button per
// language of the list, in list order, with its flag; the current language's button in the
// active colour. A tap loads that language (the current one too: it is reloaded) and closes
// the picker; further taps on the same button before it has gone load nothing more.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "shell/views/UIView.h"

class LanguageView : public UIView {
    DG_COMPONENT("LanguageView")
public:
    // Button i stands for language i; each background's object carries the Button.
    std::vector<engine::Ref<engine::UIImage>> languageButtonImages;
    std::vector<engine::Ref<engine::UIImage>> languageImages;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color inactiveColor{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("languageButtonImages", languageButtonImages);
        v("languageImages", languageImages);
        v("activeColor", activeColor);
        v("inactiveColor", inactiveColor);
    }

    void Awake() override;
    void OnLoaded() override;
    void OnButtonClick(int id);
    int GetActiveId() const { return activeId; }

private:
    int activeId = -1;
};
