#pragma once
// What a read of the cloud database answers: the value at one path, with its children in
// database order (key order, or for a query ordered by a child, the query's order).
//
// GetRawJsonValue is the value as compact JSON text ("" when there is none), as the game's
// records read it; Value the same as JSON. Children and Child walk the value's keys.
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine::online {

class DataSnapshot {
public:
    DataSnapshot() = default;
    // `tree` in tree form (DatabaseValue); `order` the children's keys in the order a query
    // gave them, empty for key order.
    DataSnapshot(std::string key, Json tree, std::vector<std::string> order = {});

    // The last key of the path read.
    const std::string& Key() const { return key_; }
    bool Exists() const { return !tree_.is_null(); }
    Json Value() const;
    std::string GetRawJsonValue() const;
    // The value's text for a string, the JSON text otherwise, "" when there is none.
    std::string ValueAsText() const;

    bool HasChildren() const { return tree_.is_object() && !tree_.empty(); }
    size_t ChildrenCount() const { return tree_.is_object() ? tree_.size() : 0; }
    std::vector<DataSnapshot> Children() const;
    // One key (not a path) below this one; an absent child when there is none.
    DataSnapshot Child(const std::string& key) const;

    const Json& Tree() const { return tree_; }

private:
    std::string key_;
    Json tree_;
    std::vector<std::string> order_;
};

}  // namespace engine::online
