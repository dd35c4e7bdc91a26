/*
 * Keeps one mutex-guarded table from component type to its pass bits, written by RecordPasses and
 * read by RecordedPasses.
 */
#include "engine/core/Passes.h"

#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
// Filled from static initialisers (the registrations) and at run time (AddComponent).
std::unordered_map<const std::type_info*, uint8_t>& Table() {
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers find it ready.
    static std::unordered_map<const std::type_info*, uint8_t> table;
    return table;
}
std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void detail::RecordPasses(const std::type_info& type, uint8_t passes) {
    std::lock_guard lock(TableMutex());
    Table()[&type] = passes;
}

uint8_t RecordedPasses(const std::type_info& type) {
    std::lock_guard lock(TableMutex());
    auto it = Table().find(&type);
    return it == Table().end() ? static_cast<uint8_t>(kAllPasses) : it->second;
}

}  // namespace engine
