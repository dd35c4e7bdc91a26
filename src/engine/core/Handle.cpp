/*
 * Hands out table slots and, on release, bumps the slot's generation so that handles already given
 * out stop resolving.
 */
#include "engine/core/Handle.h"

namespace engine {

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

Handle HandleTable::Register(Handled* p) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].ptr = p;
    return {index, slots[index].generation};
}

void HandleTable::Invalidate(Handle h) {
    auto& slots = Slots();
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    // Marking an object destroyed and later destructing it invalidates the same handle twice; the
    // second call ends here, keeping the index from entering the free list twice.
    if (s.generation != h.generation) return;
    s.ptr = nullptr;
    s.generation++;
    if (s.generation == 0) s.generation = 1;
    FreeList().push_back(h.index);
}

size_t HandleTable::LiveCount() { return Slots().size() - 1 - FreeList().size(); }

}  // namespace engine
