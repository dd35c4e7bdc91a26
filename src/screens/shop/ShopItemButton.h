#pragma once
// One tile of the garage's car, wheel or hat lists: the item's icon and name and one of
// four status overlays (locked or unlocked, selected or not). A tap selects the tile and
// tells its panel.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "screens/shop/ShopItemStatusPanel.h"

class ShopItemButton : public engine::Component {
    DG_COMPONENT("ShopItemButton")
public:
    enum class StatusType : int32_t {
        NONE = -1,
        LOCKED = 0,
        UNLOCKED = 1,
        LOCKED_SELECTED = 2,
        UNLOCKED_SELECTED = 3,
        COUNT = 4
    };

    // The panel that owns the tiles.
    class IParent {
    public:
        virtual ~IParent() = default;
        virtual void NotifySelectItem(int id) = 0;
        virtual std::shared_ptr<engine::Texture> GetItemIcon(int id) = 0;
        virtual bool HasItem(int id) = 0;
        // The name under the icon (the catalogue has no icons for every item).
        virtual std::string GetItemName(int id) = 0;
    };

    engine::Ref<engine::Button> button;
    std::array<engine::Ref<ShopItemStatusPanel>, 4> statusPanels;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Text> nameText;

    template <class V>
    void Fields(V& v) {
        v("button", button);
        v("lockedPanel", statusPanels[0]);
        v("unlockedPanel", statusPanels[1]);
        v("lockedSelectedPanel", statusPanels[2]);
        v("unlockedSelectedPanel", statusPanels[3]);
        v("icon", icon);
        v("nameText", nameText);
    }

    void Awake() override;
    void OnDestroy() override;

    // The parent must outlive the tile (a panel removes its tiles in its cleanup).
    void Init(IParent* parent, int id, bool isSelected);
    void SetSelected(bool value);
    bool IsSelected() const { return isSelected; }
    int GetId() const { return id; }
    StatusType GetStatusType() const;
    StatusType GetShownStatus() const { return statusType; }
    void UpdateStatusPanel();
    void SelectItem();
    void Destroy();

private:
    ShopItemStatusPanel* Panel(StatusType type) const;

    bool isSelected = false;
    IParent* parent = nullptr;
    int id = -1;
    StatusType statusType = StatusType::NONE;
};
