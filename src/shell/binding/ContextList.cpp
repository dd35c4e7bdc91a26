/*
 * Keeps the children in a vector and resolves text keys against it on each call, so a key names a
 * position and not a lasting element: once index 0 is removed, the child that was "1" is read as
 * "0". Subscribers are kept beside the children. They are called only after the data has changed,
 * because binding again may read the list at once.
 */
#include "shell/binding/ContextList.h"

#include <algorithm>

#include "engine/core/Numbers.h"

std::optional<int> ContextList::Index(std::string_view key) { return engine::Numbers::ParseInt(key); }

std::vector<std::string> ContextList::Keys() {
    std::vector<std::string> keys;
    keys.reserve(data_.size());
    for (size_t i = 0; i < data_.size(); i++)
        keys.push_back(engine::Numbers::FormatPadded(static_cast<long long>(i), 0));
    return keys;
}

std::shared_ptr<ContextBase> ContextList::Add(std::string_view, IContextBindable* bindable) {
    if (bindable) {
        if (!binds_) binds_.emplace();
        if (std::none_of(binds_->begin(), binds_->end(),
                         [&](const BindableRef& r) { return r.Refers(bindable); }))
            binds_->emplace_back(bindable);
    }
    return shared_from_this();
}

// Entries of subscribers that have died are swept out in the same pass.
void ContextList::RemoveBind(IContextBindable* bindable) {
    if (!binds_) return;
    binds_->erase(std::remove_if(binds_->begin(), binds_->end(),
                                 [&](const BindableRef& r) { return r.Refers(bindable) || r.IsDead(); }),
                  binds_->end());
}

ContextObject ContextList::GetRawValue(std::string_view path) {
    // Answered before the general path lookup, since "count" is not an index and names no child.
    if (path == COUNT_STR) return ListCount();
    return Context::GetRawValue(path);
}

void ContextList::AddNodeValue(std::string_view key, std::shared_ptr<ContextBase> node) {
    if (!node) return;
    if (key == ADD_DISTINCT_TO_LIST_STR) {
        // With elements whose raw values are 3 and 5, a node whose raw value is 5 is dropped and
        // the list stays as it is.
        ContextObject raw = node->GetRawValue("");
        for (auto& e : data_)
            if (e == node || e->GetRawValue("") == raw) return;
        data_.push_back(std::move(node));
        return;
    }
    if (key.empty() || key == ADD_TO_LIST_STR) {
        data_.push_back(std::move(node));
        return;
    }
    auto index = Index(key);
    if (!index) return;
    // In a list of three, "3" and "-1" append, "1" replaces the second element, and "4" is ignored
    // so that no gap can arise.
    if (*index < 0 || *index == ListCount()) {
        data_.push_back(std::move(node));
    } else if (*index < ListCount()) {
        auto& slot = data_[static_cast<size_t>(*index)];
        // Putting the same node back is no change, so nobody is asked to re-bind.
        if (slot == node) return;
        // The new node must be in the slot before the old one's subscribers bind again, or they
        // would find the old one. The local variable keeps the replaced node alive during that
        // call.
        auto replaced = std::move(slot);
        slot = std::move(node);
        replaced->TriggerRebind();
    }
}

bool ContextList::TryGetValue(std::string_view path, float& value) {
    if (path == COUNT_STR) {
        value = static_cast<float>(ListCount());
        return true;
    }
    return Context::TryGetValue(path, value);
}

bool ContextList::TryGetValue(std::string_view path, int& value) {
    if (path == COUNT_STR) {
        value = ListCount();
        return true;
    }
    return Context::TryGetValue(path, value);
}

bool ContextList::TryGetValue(std::string_view path, std::string& value) {
    if (path == COUNT_STR) {
        value = engine::Numbers::FormatPadded(ListCount(), 0);
        return true;
    }
    return Context::TryGetValue(path, value);
}

bool ContextList::TryGetValue(std::string_view key, std::shared_ptr<ContextBase>& node) {
    // Cleared first, so a failed lookup leaves null and not the caller's earlier node. Words such
    // as "count" and "new" fail here because they are not indexes.
    node = nullptr;
    auto index = Index(key);
    if (!index || *index < 0 || *index >= ListCount()) return false;
    node = data_[static_cast<size_t>(*index)];
    return true;
}

void ContextList::TriggerRebind() {
    if (!binds_) return;
    // A subscriber may let go of the last reference to this list while it binds again; this holds
    // the list until the loop is over.
    auto keepAlive = weak_from_this().lock();
    // Moved out before the calls, so subscribers that bind again go into a fresh list and do not
    // alter the one being walked. One that does not bind again is no longer subscribed.
    std::vector<BindableRef> detached = std::move(*binds_);
    binds_.reset();
    for (const BindableRef& r : detached)
        if (IContextBindable* b = r.Get()) b->RecreateBinds();
}

void ContextList::RemoveKey(std::string_view key) {
    if (key == CLEAR_LIST_STR) {
        data_.clear();
        // Runs even when the list was already empty, whereas an index outside the list returns
        // without a re-bind.
        TriggerRebind();
        return;
    }
    auto index = Index(key);
    if (!index || *index < 0 || *index >= ListCount()) return;
    data_.erase(data_.begin() + *index);
    TriggerRebind();
}

// A null node gives an empty value.
ContextObject ContextList::GetIterateValue(const std::shared_ptr<ContextBase>& node) {
    if (!node) return {};
    if (node->GetContext()) return ContextObject(node);
    return node->GetValue();
}

void ContextList::Sort(const Comparison& comparison) {
    // A result of -1 puts the first argument earlier and 0 keeps the present order. The comparison
    // must be consistent, as std::stable_sort requires: if a comes before b, b must not come
    // before a.
    std::stable_sort(data_.begin(), data_.end(), [&](const auto& a, const auto& b) {
        return comparison(GetIterateValue(a), GetIterateValue(b)) < 0;
    });
    // Subscribers are asked to re-bind even if the order came out the same.
    TriggerRebind();
}

void ContextList::ForEachListValue(const std::function<void(int, const ContextObject&)>& callback) {
    // The copy shares ownership of the elements, so the callback may add or remove some in the
    // list; it is still given the elements and indexes from the start of the call.
    auto snapshot = data_;
    for (size_t i = 0; i < snapshot.size(); i++) callback(static_cast<int>(i), GetIterateValue(snapshot[i]));
}

std::vector<ContextObject> ContextList::GetValueIterator() {
    std::vector<ContextObject> values;
    values.reserve(data_.size());
    for (auto& e : data_) values.push_back(GetIterateValue(e));
    return values;
}

std::vector<std::pair<int, ContextObject>> ContextList::GetKeyValueIterator() {
    std::vector<std::pair<int, ContextObject>> values;
    values.reserve(data_.size());
    for (size_t i = 0; i < data_.size(); i++)
        values.emplace_back(static_cast<int>(i), GetIterateValue(data_[i]));
    return values;
}

void ContextList::RemoveValue(const ContextObject& value) {
    size_t before = data_.size();
    data_.erase(
        std::remove_if(data_.begin(), data_.end(),
                       [&](const std::shared_ptr<ContextBase>& e) { return e->GetRawValue("") == value; }),
        data_.end());
    // Several matches cause a single re-bind, and a value that matches nothing causes none.
    if (data_.size() != before) TriggerRebind();
}
