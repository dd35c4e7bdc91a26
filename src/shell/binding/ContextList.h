#pragma once
// Children by index. Its keys are the decimal indexes from 0 and the words "new"
// and "new_distinct" (append), "clear" (remove all, through ClearData) and "count"
// (the number of elements, for typed and raw reads).
//
// A list has no value of its own to notify about; instead whatever changes its
// order or removes elements (removing, clearing, sorting, RemoveValue, replacing an
// element) asks its subscribers to bind again. Appending does not.
#include <functional>
#include <optional>
#include <utility>

#include "shell/binding/BindableRef.h"
#include "shell/binding/ContextContainer.h"
#include "shell/binding/IContextBind.h"

class ContextList : public ContextContainer, public IContextBind {
public:
    static constexpr std::string_view ADD_TO_LIST_STR = "new";
    static constexpr std::string_view ADD_DISTINCT_TO_LIST_STR = "new_distinct";
    static constexpr std::string_view CLEAR_LIST_STR = "clear";
    static constexpr std::string_view COUNT_STR = "count";

    // "0" to count - 1.
    std::vector<std::string> Keys() override;
    // Subscribes the bindable (once) and returns the list itself.
    std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable) override;
    void RemoveBind(IContextBindable* bindable) override;
    ContextObject GetRawValue(std::string_view path) override;
    // Empty key, "new", an index equal to the count or a negative one: appends.
    // "new_distinct": appends unless an element's raw value equals the node's.
    // An index inside the list: replaces the element there and asks the replaced one
    // to re-bind. Beyond the count, or any other key: nothing.
    void AddNodeValue(std::string_view key, std::shared_ptr<ContextBase> node) override;
    bool TryGetValue(std::string_view path, float& value) override;
    bool TryGetValue(std::string_view path, int& value) override;
    bool TryGetValue(std::string_view path, std::string& value) override;
    bool TryGetValue(std::string_view key, std::shared_ptr<ContextBase>& node) override;
    // Detaches the subscribers and asks each to bind again.
    void TriggerRebind() override;
    // "clear" or an index inside the list; then the list re-binds.
    void RemoveKey(std::string_view key) override;

    int ListCount() const { return static_cast<int>(data_.size()); }
    // A container element as itself, a leaf as its value.
    static ContextObject GetIterateValue(const std::shared_ptr<ContextBase>& node);
    // Negative when the first comes first. Sorting keeps equal elements in order.
    using Comparison = std::function<int(const ContextObject&, const ContextObject&)>;
    void Sort(const Comparison& comparison);
    void ForEachListValue(const std::function<void(int, const ContextObject&)>& callback);
    std::vector<ContextObject> GetValueIterator();
    std::vector<std::pair<int, ContextObject>> GetKeyValueIterator();
    // Removes every element whose raw value is this one (the same node, or an equal value).
    void RemoveValue(const ContextObject& value);

private:
    // A decimal index, or nothing.
    static std::optional<int> Index(std::string_view key);

    std::optional<std::vector<BindableRef>> binds_;
    std::vector<std::shared_ptr<ContextBase>> data_;
};
