// Service replies and cached records through SafeJson::Parse: what parses must dump
// without throwing and parse back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/SafeJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = engine::SafeJson::Parse(text);
    if (!value) return 0;
    auto again = engine::SafeJson::Parse(engine::SafeJson::Dump(*value));
    if (!again || *again != *value) std::abort();
    return 0;
}
