#pragma once
// Multicast callback lists. Entries are called in registration order. A call
// walks a snapshot of the entries registered when it began and skips those
// removed meanwhile, so listeners may add or remove entries (themselves or
// others) while the list is being invoked. Entries bound to a handled target
// (a component or an object) are skipped once the target is destroyed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

// Identifies a callback for removal by equality ("remove the last equal entry").
struct CallbackKey {
    const void* target = nullptr;
    uint64_t method[2] = {0, 0};
    bool operator==(const CallbackKey&) const = default;
    bool IsSet() const { return target != nullptr || method[0] != 0 || method[1] != 0; }

    template <class T, class M>
    static CallbackKey Of(const T* target, M method) {
        CallbackKey k;
        k.target = target;
        static_assert(sizeof(M) <= sizeof(k.method));
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
};

template <class... Args>
class Multicast {
public:
    using Fn = std::function<void(Args...)>;

    // Returns a token for Remove(token).
    int Add(Fn fn, CallbackKey key = {}) { return AddEntry(std::move(fn), key, {}); }

    // Binds a member function of a handled target: skipped once the target is destroyed.
    template <class T>
    int Add(T* target, void (T::*method)(Args...)) {
        Ref<T> ref(target);
        return AddEntry(
            [ref, method](Args... a) {
                if (T* t = ref.Get()) (t->*method)(a...);
            },
            CallbackKey::Of(target, method), target ? static_cast<Handled*>(target)->GetHandle() : Handle{});
    }

    bool Remove(int token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes the last entry registered with this key.
    bool Remove(const CallbackKey& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    template <class T>
    bool Remove(T* target, void (T::*method)(Args...)) {
        return Remove(CallbackKey::Of(target, method));
    }

    bool Contains(const CallbackKey& key) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->key == key; });
    }

    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->bound.index != 0 && !HandleTable::Resolve(e->bound)) continue;
            e->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        int token;
        CallbackKey key;
        Handle bound;
        Fn fn;
        bool removed = false;
    };
    int AddEntry(Fn fn, CallbackKey key, Handle bound) {
        auto e = std::make_shared<Entry>();
        e->token = ++nextToken_;
        e->key = key;
        e->bound = bound;
        e->fn = std::move(fn);
        entries_.push_back(e);
        return e->token;
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextToken_ = 0;
};

}  // namespace engine
