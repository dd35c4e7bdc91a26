/*
 * Presents a tree-form value to readers: Value converts it to output form, and the text getters
 * build on that. Children and Child wrap parts of the tree in snapshots of their own, copied from
 * it, so they outlive their parent.
 */
#include "engine/online/DataSnapshot.h"

#include <algorithm>

#include "engine/data/SafeJson.h"
#include "engine/online/DatabaseOrder.h"
#include "engine/online/DatabaseValue.h"

namespace engine::online {

DataSnapshot::DataSnapshot(std::string key, Json tree, std::vector<std::string> order)
    : key_(std::move(key)), tree_(std::move(tree)), order_(std::move(order)) {}

Json DataSnapshot::Value() const { return DatabaseValue::ToOutput(tree_); }

std::string DataSnapshot::GetRawJsonValue() const {
    if (!Exists()) return {};
    return SafeJson::Dump(Value());
}

std::string DataSnapshot::ValueAsText() const {
    // A string comes back without JSON quotes. An empty stored string and an absent value both
    // give empty text; Exists tells them apart.
    if (tree_.is_string()) return tree_.get<std::string>();
    return GetRawJsonValue();
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (!tree_.is_object()) return out;
    std::vector<std::string> keys = order_;
    // Without a query's order the keys are sorted here, integers by value: "10", "9", "a" become
    // "9", "10", "a".
    if (keys.empty()) {
        for (auto& [k, v] : tree_.items()) keys.push_back(k);
        std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
            return DatabaseOrder::CompareKeys(a, b) < 0;
        });
    }
    for (auto& k : keys) {
        auto it = tree_.find(k);
        // A key in the order that the tree lacks is skipped. The child gets no order of its own,
        // so its children follow key order.
        if (it != tree_.end()) out.emplace_back(k, *it);
    }
    return out;
}

DataSnapshot DataSnapshot::Child(const std::string& key) const {
    if (tree_.is_object()) {
        auto it = tree_.find(key);
        if (it != tree_.end()) return DataSnapshot(key, *it);
    }
    // An absent child is still a snapshot, so Child calls can be chained down a path without
    // checks between them.
    return DataSnapshot(key, Json(nullptr));
}

}  // namespace engine::online
