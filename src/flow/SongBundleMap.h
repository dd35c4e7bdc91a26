#pragma once
// The bundle entries by name, remembering the order in which names first came in (the
// manifest is written in that order).
#include <map>
#include <string>
#include <vector>

#include "flow/BundleItem.h"

class SongBundleMap {
public:
    BundleItem* Find(const std::string& name) {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &items_[it->second];
    }
    const BundleItem* Find(const std::string& name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &items_[it->second];
    }
    // Adds the entry, or replaces the one of that name in its place.
    void Set(BundleItem item) {
        auto it = index_.find(item.name);
        if (it != index_.end()) {
            items_[it->second] = std::move(item);
            return;
        }
        index_[item.name] = items_.size();
        items_.push_back(std::move(item));
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    const std::vector<BundleItem>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

private:
    std::vector<BundleItem> items_;
    std::map<std::string, size_t> index_;
};
