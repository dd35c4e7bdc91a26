// make-config: writes the configuration the game ships ("Config/data.bin" in the
// streaming assets), the object image of a GameConfig that the game falls back to
// whenever the maker's service gives none. Fields not given keep the record's defaults.
// The same arguments give the same bytes, so the build only replaces the shipped copy
// when something changed.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/NrbfWriter.h"
#include "engine/store/AtomicFile.h"
#include "services/config/GameConfigImage.h"

namespace {

void Usage() {
    std::puts(
        "usage: make-config --out FILE [--cfg-id ID] [--audio-offset MS] [--database-url URL]\n"
        "                   [--debug-code CODE] LEVEL...\n"
        "  Writes the object image of a GameConfig to FILE, with the LEVELs as levelsData\n"
        "  in the order given (the campaign's play order). The debug code and the database\n"
        "  address are empty unless given.");
}

bool ParseInt(std::string_view text, int& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    Orvane::GameConfig config;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--out") {
            if (!value(out)) break;
        } else if (a == "--cfg-id") {
            if (!value(config.cfgId)) break;
        } else if (a == "--database-url") {
            if (!value(config.databaseUrl)) break;
        } else if (a == "--debug-code") {
            if (!value(config.debugCode)) break;
        } else if (a == "--audio-offset") {
            if (!value(v) || !ParseInt(v, config.audioOffset)) {
                std::fprintf(stderr, "make-config: --audio-offset takes whole milliseconds\n");
                return 2;
            }
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "make-config: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        } else {
            levels.emplace_back(a);
        }
    }
    if (out.empty() || levels.empty()) {
        Usage();
        return 2;
    }
    config.levelsData = levels;
    std::string why;
    auto bytes = engine::NrbfWriter::Write(Orvane::GameConfigImage::ToImage(config), &why);
    if (!bytes || !engine::AtomicFile::Write(out, std::span<const std::uint8_t>(*bytes), &why)) {
        std::fprintf(stderr, "make-config: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
