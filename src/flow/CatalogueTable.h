#pragma once
// One catalogue of the game data archive: its items by name, by id and in file order,
// each item shared by the three. Items are added once and never changed.
#include <map>
#include <memory>
#include <string>
#include <vector>

template <class T>
class CatalogueTable {
public:
    using Item = std::shared_ptr<const T>;

    // Refuses (false, with the reason) an item whose name, or id when ids must be unique,
    // is already taken.
    bool Add(T item, std::string* error, bool uniqueIds = true) {
        if (byName_.count(item.name)) {
            if (error) *error = "the name \"" + item.name + "\" is used twice";
            return false;
        }
        if (uniqueIds && byId_.count(item.id)) {
            if (error) *error = "the id " + std::to_string(item.id) + " is used twice";
            return false;
        }
        auto shared = std::make_shared<const T>(std::move(item));
        byName_[shared->name] = shared;
        byId_.emplace(shared->id, shared);
        list_.push_back(shared);
        return true;
    }

    // Null when absent.
    const T* Find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const T* Find(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second.get();
    }
    Item Share(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    const std::vector<Item>& List() const { return list_; }
    bool Empty() const { return list_.empty(); }
    size_t Size() const { return list_.size(); }

private:
    std::map<std::string, Item> byName_;
    std::map<int, Item> byId_;  // the first item of an id when ids may repeat
    std::vector<Item> list_;
};
