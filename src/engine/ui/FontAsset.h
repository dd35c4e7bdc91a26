#pragma once
// A font as the text renderer uses it: font files in fallback order (a code point
// is drawn from the first face that has it), one growing signed-distance atlas
// page filled on demand, a default material and an optional sheet of inline
// sprites.
//
// As an asset, "Fonts/Default" is Fonts/Default.json:
//   {"faces": [{"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
//              {"file": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "index": 2}],
//    "samplingSize": 40, "padding": 6, "atlasSize": 512, "maxAtlasSize": 4096,
//    "material": {"asset": "Fonts/Materials/Outline"}, "spriteAtlas": {"asset": "UI/Atlases/Icons"}}
// Files name system fonts (see FontFace.h for the search when one has moved); a
// face that cannot be opened is skipped with a log line, a font with none fails.
// Sizes are pixels of the sampled em; padding is the distance range each side of
// an outline (outlines and shadows reach at most that far).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

class FontAsset : public Asset {
public:
    struct FaceEntry {
        std::string file;
        int index = 0;
        template <class V>
        void Fields(V& v) {
            v("file", file);
            v("index", index);
        }
    };
    struct Description {
        std::vector<FaceEntry> faces;
        int samplingSize = 40;
        int padding = 6;
        int atlasSize = 512;
        int maxAtlasSize = 4096;
        std::shared_ptr<Material> material;
        std::shared_ptr<SpriteAtlas> spriteAtlas;
        template <class V>
        void Fields(V& v) {
            v("faces", faces);
            v("samplingSize", samplingSize);
            v("padding", padding);
            v("atlasSize", atlasSize);
            v("maxAtlasSize", maxAtlasSize);
            v("material", material);
            v("spriteAtlas", spriteAtlas);
        }
    };
    // Metrics in pixels of the sampled em.
    struct Glyph {
        uint32_t codepoint = 0;
        int face = 0;
        int glyph = 0;  // 0: the face's missing-glyph box
        float advance = 0;
        bool rasterized = false;
        bool visible = false;  // has an image in the atlas
        FontAtlas::Slot slot;
        float xoff = 0, yoff = 0;  // pen to the image's top-left, y down
    };

    static std::shared_ptr<FontAsset> LoadResource(const std::string& resourcePath);
    // Null (with a log line naming `name`) when no face opens.
    static std::shared_ptr<FontAsset> Create(const Description& d, const std::string& name);
    // "Fonts/Default", what a text without a font uses.
    static std::shared_ptr<FontAsset> Default();

    // Never null: a code point no face has gets the first face's missing-glyph box.
    Glyph& GetGlyph(uint32_t codepoint);
    bool HasGlyph(uint32_t codepoint);
    // Puts the glyph's image in the atlas if it is not there; false when it has no
    // image or the atlas is full.
    bool EnsureRasterized(Glyph& g);
    float Kerning(const Glyph& a, const Glyph& b) const;

    float samplingSize() const { return static_cast<float>(samplingSize_); }
    int padding() const { return padding_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    size_t FaceCount() const { return faces_.size(); }
    const FontFace& Face(size_t i) const { return *faces_[i]; }
    FontAtlas& atlas() { return atlas_; }
    // The atlas as a texture, brought up to date.
    const std::shared_ptr<Texture>& AtlasTexture() { return atlas_.GetTexture(); }
    // The default material (the signed-distance text shader), or the one named.
    const std::shared_ptr<Material>& material() const { return material_; }
    const std::shared_ptr<SpriteAtlas>& spriteAtlas() const { return spriteAtlas_; }

    FontAsset(int atlasSize, int maxAtlasSize) : atlas_(atlasSize, maxAtlasSize) {}

private:
    std::vector<std::shared_ptr<FontFace>> faces_;
    std::vector<float> scales_;
    int samplingSize_ = 40;
    int padding_ = 6;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    FontAtlas atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<SpriteAtlas> spriteAtlas_;
    bool reportedFull_ = false;
};

}  // namespace engine
