#pragma once
// A pool of reusable items. GetItem hands out the item returned last, or makes a
// new one (CreateItem) when none is waiting; ReturnItem takes an item back.
//
// Plain items made by this pool are owned by it and live as long as it does.
// Scene components (see TemplatePool) are held by Ref while they wait, so one
// destroyed meanwhile (with its scene, say) is dropped instead of handed out.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "shell/utilities/IPoolItem.h"

template <class T>
class Pool {
    static_assert(std::is_base_of_v<IPoolItem, T>, "pooled items implement IPoolItem");

public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool() = default;

    // Called with each newly made item, before its Active().
    std::function<void(T*)> OnItemCreated;

    // Null only when a new item cannot be made.
    T* GetItem() {
        while (!items.empty()) {
            T* item = Resolve(items.back());
            items.pop_back();
            if (!item) continue;
            item->Active();
            return item;
        }
        T* item = CreateItem();
        if (!item) return nullptr;
        if (OnItemCreated) OnItemCreated(item);
        item->Active();
        return item;
    }

    void ReturnItem(T* item) {
        if (!item) return;
        item->Deactive();
        items.push_back(Slot(item));
    }

protected:
    using Slot = std::conditional_t<std::is_base_of_v<engine::Handled, T>, engine::Ref<T>, T*>;

    virtual T* CreateItem() {
        owned_.push_back(std::make_unique<T>());
        return owned_.back().get();
    }

    // The returned items, waiting to be handed out again (last first).
    std::vector<Slot> items;

private:
    static T* Resolve(const Slot& s) {
        if constexpr (std::is_base_of_v<engine::Handled, T>)
            return s.Get();
        else
            return s;
    }
    std::vector<std::unique_ptr<T>> owned_;
};
