#pragma once
// One font file (a face of a collection) read with stb_truetype: glyph lookup,
// metrics and signed-distance images. Files are read once per process and shared
// by every font asset that names them.
//
// Paths name system fonts. A path that does not exist is looked for by its file
// name under the usual font folders (/usr/share/fonts, /usr/local/share/fonts,
// ~/.local/share/fonts, ~/.fonts), so a font installed elsewhere is still found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
public:
    struct VMetrics {
        int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative
    };
    struct SdfBitmap {
        int width = 0, height = 0;
        int xoff = 0, yoff = 0;       // from the pen position to the top-left, y down
        std::vector<uint8_t> pixels;  // width * height, rows top down
    };

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null (and a log line) when the file is missing or not a font.
    static std::shared_ptr<FontFace> Open(const std::string& path, int index = 0);
    // The file a path stands for after the fallback search; empty when none.
    static std::string Resolve(const std::string& path);

    const std::string& path() const { return path_; }
    int index() const { return index_; }

    // 0 when the face has no glyph for the code point.
    int FindGlyph(uint32_t codepoint) const;
    // Scale from font units to pixels for an em of `pixels`.
    float ScaleForEm(float pixels) const;
    VMetrics Metrics() const;
    // Advance width in font units.
    int Advance(int glyph) const;
    // Kerning between two glyphs of this face, font units.
    int Kerning(int glyph1, int glyph2) const;
    // The distance image of a glyph at `scale`: 0.5 of the range on the outline,
    // padding pixels of distance to either side. Empty for a glyph with no outline.
    SdfBitmap GlyphSdf(int glyph, float scale, int padding) const;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int index_ = 0;
};

}  // namespace engine
