/*
 * Keeps children by name and passes a re-bind request on to them, where a list would ask its own
 * subscribers. Adding, replacing or removing a child asks nobody to re-bind. Null nodes are not
 * stored, so a null result from a lookup means the key is absent.
 */
#include "shell/binding/ContextMap.h"

std::vector<std::string> ContextMap::Keys() {
    std::vector<std::string> keys;
    keys.reserve(data_.size());
    for (auto& [k, v] : data_) keys.push_back(k);
    return keys;
}

void ContextMap::AddNodeValue(std::string_view key, std::shared_ptr<ContextBase> node) {
    if (!node) return;
    // Searching first means a key string is built only for a name not yet present.
    auto it = data_.find(key);
    if (it != data_.end())
        it->second = std::move(node);
    else
        data_.emplace(std::string(key), std::move(node));
}

void ContextMap::TriggerRebind() {
    // Copied first, because a subscriber that binds again may add or replace children in this map
    // during the loop. The copies also keep a replaced child alive until its own call has
    // returned.
    std::vector<std::shared_ptr<ContextBase>> children;
    children.reserve(data_.size());
    for (auto& [k, v] : data_) children.push_back(v);
    for (auto& child : children) child->TriggerRebind();
}

void ContextMap::RemoveKey(std::string_view key) {
    auto it = data_.find(key);
    if (it != data_.end()) data_.erase(it);
}

bool ContextMap::TryGetValue(std::string_view key, std::shared_ptr<ContextBase>& node) {
    auto it = data_.find(key);
    node = it != data_.end() ? it->second : nullptr;
    return node != nullptr;
}
