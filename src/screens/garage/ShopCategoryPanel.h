#pragma once
// The generic paged item panel: a grid of item tiles split into pages. It sizes its pages
// from the grid and keeps each category's last page; filling pages and turning them are
// hooks that a paged shop fills in (the garage's list panels scroll instead).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "screens/shop/ShopItemButton.h"

class ShopCategoryPanel : public engine::Component, public ShopItemButton::IParent {
    DG_COMPONENT("ShopCategoryPanel")
public:
    // What the garage screen hears from its item panels: a pick to preview, a payment made.
    class IActionCallback {
    public:
        virtual ~IActionCallback() = default;
        virtual void NotifySelect(int id) = 0;
        virtual void NotifyBuy(int id) = 0;
    };

    std::shared_ptr<engine::Template> itemTemplate;
    std::shared_ptr<engine::Template> emptyItemTemplate;
    engine::Ref<engine::Object> itemRoot;
    std::shared_ptr<engine::Template> pageButtonTemplate;
    engine::Ref<engine::Object> pageButtonRoot;
    int numRows = 1;
    engine::Color pageButtonActive = engine::Color::White();
    engine::Color pageButtonInactive{1, 1, 1, 0.4f};
    engine::Ref<engine::Object> leftButtonObject;
    engine::Ref<engine::Object> rightButtonObject;
    std::string category;

    template <class V>
    void Fields(V& v) {
        v("itemTemplate", itemTemplate);
        v("emptyItemTemplate", emptyItemTemplate);
        v("itemRoot", itemRoot);
        v("pageButtonTemplate", pageButtonTemplate);
        v("pageButtonRoot", pageButtonRoot);
        v("numRows", numRows);
        v("pageButtonActive", pageButtonActive);
        v("pageButtonInactive", pageButtonInactive);
        v("leftButtonObject", leftButtonObject);
        v("rightButtonObject", rightButtonObject);
        v("category", category);
    }

    // The last page shown per category, shared by every panel for the whole run.
    static inline std::map<std::string, int> pageCache;

    void Init(IActionCallback* callback, int activeId);
    virtual void Cleanup();
    void ClearItems();
    void ClearEmptyItemObjects();
    void ClearPageButtonImages();
    // The page that holds the id; -1 when it is not listed (or nothing is).
    int FindPage(int activeId);
    // The category's cached page within 0 .. totalPage - 1; 0 when none is cached.
    int GetPageCache(const std::string& name) const;
    void UpdateItemDisplay();
    void SetActive(bool value);

    // ShopItemButton::IParent
    void NotifySelectItem(int id) override;
    std::shared_ptr<engine::Texture> GetItemIcon(int id) override;
    bool HasItem(int id) override;
    std::string GetItemName(int) override { return {}; }

    virtual void PopulateItems() {}
    virtual void PopulatePageItems(int) {}
    virtual void NextPage() {}
    virtual void PrevPage() {}
    virtual void OnSelectItem(int) {}
    virtual std::vector<int> GetItemList() { return {}; }

    int GetMaxItemPerPage() const { return maxItemPerPage; }
    int GetSelectedId() const { return shopSelectedId; }
    void SetTotalPage(int pages) { totalPage = pages; }

protected:
    IActionCallback* callback = nullptr;
    std::vector<engine::Ref<ShopItemButton>> itemButtons;
    std::vector<engine::Ref<engine::Object>> emptyItemObjects;
    std::vector<engine::Ref<engine::UIImage>> pageButtonImages;
    int maxItemPerPage = 1;
    int totalPage = 0;
    int curPage = 0;
    int shopSelectedId = -1;
};
