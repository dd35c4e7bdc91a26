#pragma once
// One coin pack of the shop: its icon, description and amount, and for a pack priced
// with a reward video the button that shows one and grants the coins after it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/catalogue/Price.h"

class CoinPackButton : public engine::Component {
    DG_COMPONENT("CoinPackButton")
public:
    engine::Ref<engine::UIImage> iconImage;
    engine::Ref<engine::Object> videoButtonObject;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<ContextTextMeshProUGUI> descriptionContextText;
    engine::Ref<engine::Text> amountText;

    template <class V>
    void Fields(V& v) {
        v("iconImage", iconImage);
        v("videoButtonObject", videoButtonObject);
        v("videoButton", videoButton);
        v("descriptionContextText", descriptionContextText);
        v("amountText", amountText);
    }

    void Awake() override;
    void OnDestroy() override;

    void Setup(const std::string& packType, const Price& price, std::shared_ptr<engine::Sprite> icon,
               const std::string& localizedText, int coinGain);
    void UpdateDisplay();
    void UpdateVideoButton();
    void OnRewardedAdStatusChanged();
    void OnVideoClick();

    int GetCoinGain() const { return coinGain; }
    bool IsVideoButtonInteractable() const;

private:
    bool hasRewardedAds = false;
    PriceType priceType = PriceType::EMPTY;
    int coinGain = 0;
    std::string packType;
};
