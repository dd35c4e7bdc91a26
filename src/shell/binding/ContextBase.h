#pragma once
// A node of the binding tree. Nodes are shared: a parent holds its children by
// shared pointer, and so may anything else (a subscriber's list of bound leaves),
// so a node taken out of the tree stays valid for whoever still holds it. A node
// knows no key and no parent; its parent's map or list does.
//
// Every operation here answers "nothing" (a null value, false, 0, the empty text);
// containers and leaves override what they answer. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/binding/ContextObject.h"

class Context;
class IContextBindable;

class ContextBase : public std::enable_shared_from_this<ContextBase> {
public:
    ContextBase() = default;
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;
    virtual ~ContextBase() = default;

    // The value at a key or path (Item[key]).
    virtual ContextObject GetItem(std::string_view key);
    virtual void SetItem(std::string_view key, const ContextObject& value);
    // A leaf's own value.
    virtual ContextObject GetValue() const;
    virtual void SetValue(const ContextObject& value);

    std::shared_ptr<ContextBase> GetContextBase();
    // The node as a container; null for every leaf.
    virtual std::shared_ptr<Context> GetContext();
    virtual std::vector<std::string> Keys();
    virtual std::shared_ptr<Context> Exists(std::string_view path);
    virtual std::shared_ptr<Context> Exists(const std::vector<std::string>& keys);

    // Subscribes `bindable` and returns the node that now stands for this one in
    // the tree (a plain leaf gives its bound twin).
    virtual std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable);
    // The stored value without conversion.
    virtual ContextObject GetRawValue(std::string_view key);

    virtual void AddStringValue(std::string_view key, std::string value);
    virtual void AddIntValue(std::string_view key, int value);
    virtual void AddFloatValue(std::string_view key, float value);
    virtual void AddAnyValue(std::string_view key, ContextObject value);
    virtual void AddNodeValue(std::string_view key, std::shared_ptr<ContextBase> node);

    // Typed reads with conversion; false with 0 or the empty text when they fail.
    virtual bool TryGetValue(std::string_view key, float& value);
    virtual bool TryGetValue(std::string_view key, int& value);
    virtual bool TryGetValue(std::string_view key, std::string& value);

    // Asks every subscriber below this node to bind again.
    virtual void TriggerRebind() = 0;

    float GetValueOrElse(std::string_view key, float orElse);
    int GetValueOrElse(std::string_view key, int orElse);
    std::string GetValueOrElse(std::string_view key, std::string orElse);
    std::string GetValueOrElse(std::string_view key, const char* orElse);
    // Also `orElse` for an empty text.
    std::string GetNonEmptyStringOrElse(std::string_view key, std::string orElse);
};
