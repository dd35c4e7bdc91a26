// ui-art: writes the interface's shared sprites (UiSprites.h) under a UI folder:
// <out>/Sprites/Button.png with Button.json beside it, and so on.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "UiSprites.h"

namespace {

void Usage() {
    std::puts(
        "usage: ui-art --out DIR\n"
        "  Draws the interface's shared sprites (buttons, panels, tabs, the coin glyph, the\n"
        "  HUD's digit glyphs, the splash's logo badge, glow and spinner) as PNG files, with\n"
        "  the slicing or atlas description beside each that needs one, under DIR\n"
        "  (assets/Resources/UI).");
}

// Writes to a temporary neighbour first and then renames it, so the final name never holds half a
// text. Returns false on failure.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write leaves the stream in a failed state, so this one test covers
        // those as well as the flush.
        if (!out.flush()) return false;
    }
    // The block above has closed the file before the rename. With the error code, a failed rename
    // is returned instead of thrown.
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; i++) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        // A trailing --out without a folder falls through to the usage text and exit code 2. If
        // repeated, the last folder wins.
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
            continue;
        }
        Usage();
        return 2;
    }
    if (outDir.empty()) {
        Usage();
        return 2;
    }
    for (const auto& s : uiart::UiSprites::All()) {
        // The sprite paths must stay relative, as joining an absolute one would discard outDir.
        std::filesystem::path base = std::filesystem::path(outDir) / s.path;
        std::error_code ec;
        // An existing folder is no error.
        std::filesystem::create_directories(base.parent_path(), ec);
        std::filesystem::path png = base;
        png += ".png";
        // The first failure ends the run with 1; files written before it stay.
        if (!s.picture.ToImage().SavePng(png.string())) {
            std::fprintf(stderr, "ui-art: cannot write %s\n", png.string().c_str());
            return 1;
        }
        if (!s.describe.is_null()) {
            std::filesystem::path json = base;
            json += ".json";
            if (!WriteText(json, s.describe.dump() + "\n")) {
                std::fprintf(stderr, "ui-art: cannot write %s\n", json.string().c_str());
                return 1;
            }
        }
        std::printf("%s\n", png.string().c_str());
    }
    return 0;
}
