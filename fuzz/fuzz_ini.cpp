// Catalogue and language texts through IniParser, in the archive's dialect and in a
// bracketed one with a multi-character comment marker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/IniParser.h"

namespace {

void Check(const engine::IniData& d, size_t size) {
    int last = 0;
    auto entries = [&](const engine::IniData::Section& s) {
        for (const auto& e : s.entries) {
            if (e.key.empty() || e.line <= last || size_t(e.line) > size) std::abort();
            last = e.line;
        }
    };
    entries(d.global);
    for (const auto& s : d.sections) {
        if (s.line <= last) std::abort();
        last = s.line;
        entries(s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static const engine::IniParser archive("#", "{", "}");
    static const engine::IniParser bracketed("//", "[", "]");
    Check(archive.Parse(text), size);
    Check(bracketed.Parse(text), size);
    return 0;
}
