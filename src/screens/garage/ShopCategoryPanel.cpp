/*
 * Holds the state and housekeeping of a paged tile grid: page size, selection, cached pages and
 * the objects created for tiles and page buttons. Init must run first, since FindPage divides by
 * the page size it works out and picks are reported to the callback it stores. Cleanup destroys
 * the created objects and drops the callback.
 */
#include "screens/garage/ShopCategoryPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

DG_REGISTER_COMPONENT(ShopCategoryPanel)

void ShopCategoryPanel::Init(IActionCallback* cb, int activeId) {
    callback = cb;
    shopSelectedId = activeId;
    int columns = 1;
    engine::Object* root = itemRoot.Get();
    const auto* grid = root ? root->GetComponent<engine::GridLayoutGroup>() : nullptr;
    const auto* rect = root ? root->GetComponent<engine::RectTransform>() : nullptr;
    if (grid && rect) {
        const float width = rect->rect().width - (grid->padding.left + grid->padding.right);
        // n cells need n * cell + (n - 1) * spacing, so one spacing is added to the width before
        // dividing by the step. With width 320, spacing 10 and cells of 100, 330.001 / 110 gives 3
        // columns; the 0.001 keeps an exact fit from rounding down to 2. Two rows then make 6
        // items per page.
        const float step = grid->spacing.x + grid->cellSize.x;
        // A step of 0 or less fits any number of cells: keep one column, not infinity.
        if (step > 0)
            columns = std::max(1, static_cast<int>(std::floor((grid->spacing.x + width + 0.001f) / step)));
    }
    maxItemPerPage = columns * std::max(1, numRows);
}

int ShopCategoryPanel::FindPage(int activeId) {
    const std::vector<int> items = GetItemList();
    auto it = std::find(items.begin(), items.end(), activeId);
    if (it == items.end()) return -1;
    // Integer division gives a zero-based page: index 7 with 3 items per page is on page 2.
    return static_cast<int>(it - items.begin()) / std::max(1, maxItemPerPage);
}

int ShopCategoryPanel::GetPageCache(const std::string& name) const {
    auto it = pageCache.find(name);
    if (it == pageCache.end()) return 0;
    // The page count may have shrunk since the page was cached: 5 with three pages becomes 2. The
    // inner max keeps the upper bound at 0 when there are no pages, as clamp needs low <= high.
    return std::clamp(it->second, 0, std::max(0, totalPage - 1));
}

// The hook and the callback run before shopSelectedId changes, so during both GetSelectedId still
// returns the previous pick.
void ShopCategoryPanel::NotifySelectItem(int id) {
    OnSelectItem(id);
    if (callback) callback->NotifySelect(id);
    shopSelectedId = id;
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->SetSelected(button->GetId() == id);
}

std::shared_ptr<engine::Texture> ShopCategoryPanel::GetItemIcon(int) { return nullptr; }

bool ShopCategoryPanel::HasItem(int) { return false; }

void ShopCategoryPanel::ClearItems() {
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->Destroy();
    itemButtons.clear();
}

void ShopCategoryPanel::ClearEmptyItemObjects() {
    for (const auto& o : emptyItemObjects)
        if (engine::Object* obj = o.Get()) engine::Object::Destroy(obj);
    emptyItemObjects.clear();
}

void ShopCategoryPanel::ClearPageButtonImages() {
    // Destroys the whole object that carries the image, not just the image component.
    for (const auto& i : pageButtonImages)
        if (engine::UIImage* image = i.Get()) engine::Object::Destroy(image->gameObject());
    pageButtonImages.clear();
}

// The static page cache is left alone, so it outlives the panel's contents.
void ShopCategoryPanel::Cleanup() {
    ClearItems();
    ClearEmptyItemObjects();
    ClearPageButtonImages();
    callback = nullptr;
    shopSelectedId = -1;
}

void ShopCategoryPanel::UpdateItemDisplay() {
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->UpdateStatusPanel();
}

void ShopCategoryPanel::SetActive(bool value) { gameObject()->SetActive(value); }
