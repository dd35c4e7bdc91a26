#pragma once
// Generation-checked handles. Everything that keeps a scene object, a component
// or a callback target keeps a Ref<T>, never a raw pointer: a Ref reads null from
// the moment its target is marked destroyed, while the memory itself lives on to
// the end of the frame so that code finishing its own call can still use `this`.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is "none"
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Handled;

// Process-wide slot table, main thread only. Slots are reused with a new generation.
class HandleTable {
public:
    static Handle Register(Handled* p);
    static void Invalidate(Handle h);
    // Inline: every Ref read comes here, many times a frame.
    static Handled* Resolve(Handle h) {
        const auto& slots = Slots();
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.ptr : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Handled* ptr = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 never resolves
        return slots;
    }
    static std::vector<uint32_t>& FreeList();
};

class Handled {
public:
    Handled() : handle_(HandleTable::Register(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::Invalidate(handle_); }
    Handle GetHandle() const { return handle_; }
    // True once marked destroyed (the handle no longer resolves).
    bool IsMarkedDestroyed() const { return HandleTable::Resolve(handle_) != this; }

protected:
    void InvalidateHandle() { HandleTable::Invalidate(handle_); }

private:
    Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            handle_ = static_cast<const Handled*>(p)->GetHandle();
            if (HandleTable::Resolve(handle_) != static_cast<const Handled*>(p)) handle_ = {};
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const {
        Handled* h = HandleTable::Resolve(handle_);
        return h ? static_cast<T*>(h) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

// Ref<Base> -> Ref<Derived> when the target is one.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
