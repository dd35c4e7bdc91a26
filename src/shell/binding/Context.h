#pragma once
// A container of the binding tree, and the tree itself: the process-wide Root holds
// the named values that interface texts read by path, and Scratch is a child map of
// it for values a screen sets just before it renders a template.
//
// Paths join keys with "."; a key never contains ".". A path that begins with "/"
// (any number of them count as one) starts at Root, any other at the node asked.
// The empty path names that node itself. No read creates a node; writes create the
// maps on their way and leave a path through a leaf alone.
//
// Templates are texts with bind markers "[path]", "[path:format]", "[path@ctx]" and
// "[path@ctx:format]"; Process expands them (nested markers first, at most
// PROCESS_RECURSE_MAX + 1 nested rounds), SetContextBinds subscribes a bindable to
// every leaf a template reads. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/binding/ContextBase.h"

class IContextBind;

// What a subscriber is subscribed to; empty when nothing.
using ContextBinds = std::vector<std::shared_ptr<IContextBind>>;

class Context : public ContextBase {
public:
    static constexpr int PROCESS_RECURSE_MAX = 10;
    // No expansion gives a longer text (in bytes of UTF-8): a template that doubles
    // itself at every round, or a huge padded format, is cut here with one error line.
    static constexpr size_t PROCESS_MAX_LENGTH = 65536;
    // Created by Init(); null before.
    static std::shared_ptr<Context> Root;
    static std::shared_ptr<Context> Scratch;
    // Creates Root as a map with the child map "scratch" (Scratch); later calls change nothing.
    static void Init();

    using Factory = std::function<std::shared_ptr<Context>()>;

    // Reading and writing by path (Item[path]).
    ContextObject GetItem(std::string_view path) override;
    void SetItem(std::string_view path, const ContextObject& value) override;
    ContextObject GetData(std::string_view path) { return GetItem(path); }
    void SetData(std::string_view path, const ContextObject& value) { SetItem(path, value); }
    // The value of the node reached by walking the keys.
    ContextObject GetData(const std::vector<std::string>& keys);
    // The node at a path, without creating anything; null when a step is missing or
    // passes through a leaf.
    std::shared_ptr<ContextBase> GetDataNode(std::string_view path);
    std::shared_ptr<ContextBase> GetDataNode(const std::vector<std::string>& keys);
    // The container at a path, creating every missing node on the way as a map (the
    // last one by `factory` when given); null when the path reaches a leaf.
    std::shared_ptr<Context> Get(std::string_view path);
    std::shared_ptr<Context> Get(std::string_view path, const Factory& factory);
    std::shared_ptr<Context> Get(const std::vector<std::string>& keys);
    std::shared_ptr<Context> GetContext() override;
    // The container at a path, or null.
    std::shared_ptr<Context> Exists(std::string_view path) override;
    std::shared_ptr<Context> Exists(const std::vector<std::string>& keys) override;
    // Removes the last key of the path from its container.
    void ClearData(std::string_view path);

    bool TryGetValue(std::string_view path, float& value) override;
    bool TryGetValue(std::string_view path, int& value) override;
    bool TryGetValue(std::string_view path, std::string& value) override;
    // The direct child under the key.
    virtual bool TryGetValue(std::string_view key, std::shared_ptr<ContextBase>& node);
    ContextObject GetRawValue(std::string_view path) override;

    virtual void ReplaceWithBindNode(std::string_view key, std::shared_ptr<ContextBase> node);
    // Adds a new leaf of the value's kind: a text, an int, a float, anything else
    // (nothing included) in an "any" leaf.
    virtual void SetLeaf(std::string_view key, const ContextObject& value);
    // Sets the value of the child under the key when there is one.
    virtual bool TryUpdate(std::string_view key, const ContextObject& value);
    virtual void RemoveKey(std::string_view key);

    // Single steps of the walks. A read step through a leaf stays on it; a write
    // step creates a missing child (by `factory`, else as a map).
    static std::shared_ptr<ContextBase> ReadLookup(const std::shared_ptr<ContextBase>& context,
                                                   std::string_view key);
    static std::shared_ptr<Context> WriteLookup(const std::shared_ptr<Context>& context,
                                                std::string_view key);
    static std::shared_ptr<Context> WriteLookup(const std::shared_ptr<Context>& context, std::string_view key,
                                                const Factory& factory);
    static std::shared_ptr<Context> WriteLookupGetData(const std::shared_ptr<Context>& context,
                                                       const std::vector<std::string>& keys,
                                                       const Factory& factory = nullptr);

    // Templates.
    std::string Process(std::string_view value);
    // `hasError`: a marker could not be resolved.
    std::string Process(std::string_view value, bool& hasError);
    static std::string Process(const std::shared_ptr<Context>& context, std::string_view value,
                               int recurseDepth, bool& hasError);
    // Expands and reads the result as an int.
    int ProcessOrElse(std::string_view value, int orElse);

    // Subscribes `bind` to every leaf that the template reads, from `parentContext`
    // (Root when null) and `contextPath` below it, ending what `binds` held first.
    static void SetContextBinds(ContextBinds& binds, IContextBindable* bind,
                                const std::shared_ptr<Context>& parentContext, std::string_view contextPath,
                                std::string_view value);
    static void RemoveContextBinds(ContextBinds& binds, IContextBindable* bind);
    // Subscribes to the direct child under the key, replacing a plain leaf by its
    // bound twin; a key that has no value yet is not watched.
    void Bind(std::string_view key, IContextBindable* bind, ContextBinds& binds);
    // The lookup of the binding walk: like a path, except that a single key with no
    // child under it gives the start container itself.
    static std::shared_ptr<ContextBase> GetDataNodeAndBind(const std::shared_ptr<Context>& parentContext,
                                                           std::string_view contextPath);
    static std::shared_ptr<ContextBase> GetDataNodeAndBind(const std::shared_ptr<Context>& parentContext,
                                                           const std::vector<std::string>& keys);

protected:
    std::shared_ptr<Context> Self();

private:
    struct Budget;
    static bool CapOutput(std::string& out, std::string_view value, Budget& budget);
    static std::string Expand(const std::shared_ptr<Context>& context, std::string_view value, int depth,
                              bool& hasError, Budget& budget);
    static void BindWalk(IContextBindable* bind, std::shared_ptr<Context> parentContext,
                         std::string_view contextPath, std::string_view value, ContextBinds& list, int depth,
                         Budget& budget);
};
