/*
 * Builds a font from its JSON record and fills in its glyphs on demand. LoadResource reads the
 * record and passes it to Create, which opens the faces and derives the line metrics from the
 * first. GetGlyph then settles a code point's face and advance and caches the result; the record
 * it returns goes to EnsureRasterized, which makes the image and stores it in the atlas at most
 * once.
 */
#include "engine/ui/FontAsset.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
class NoRefs : public LoadContext {
public:
    Handled* ResolveRef(const std::string&) override { return nullptr; }
};
}  // namespace

std::shared_ptr<FontAsset> FontAsset::LoadResource(const std::string& path) {
    std::string file = Resources::FindFile(path, {".json"});
    if (file.empty()) return nullptr;
    Json j;
    std::string error;
    if (!Sprite::ReadJsonFile(file, j, error)) {
        Log::Error("[Font] " + error);
        return nullptr;
    }
    Description d;
    // A font record has no scene objects to point at, so references of that kind resolve to null.
    NoRefs ctx;
    ctx.file = file;
    LoadRecord(j, d, ctx);
    // One bad field fails the whole font, after every error has been logged.
    if (!ctx.errors.empty()) {
        for (auto& e : ctx.errors) Log::Error("[Font] " + e);
        return nullptr;
    }
    return Create(d, path);
}

std::shared_ptr<FontAsset> FontAsset::Create(const Description& d, const std::string& name) {
    auto font = std::make_shared<FontAsset>(d.atlasSize, d.maxAtlasSize);
    font->samplingSize_ = std::clamp(d.samplingSize, 8, 256);
    // GlyphSdf returns an empty image for a padding below 1, so the lower bound matters.
    font->padding_ = std::clamp(d.padding, 1, 32);
    for (const FaceEntry& e : d.faces) {
        auto face = FontFace::Open(e.file, e.index);
        if (!face) {
            Log::Warning("[Font] " + name + ": skipping face " + e.file);
            continue;
        }
        // scales_ and faces_ run in parallel and a skipped face enters neither. Glyph::face
        // therefore counts opened faces: if the first of two fails, the second becomes face 0.
        font->scales_.push_back(face->ScaleForEm(static_cast<float>(font->samplingSize_)));
        font->faces_.push_back(std::move(face));
    }
    if (font->faces_.empty()) {
        Log::Error("[Font] " + name + ": no face could be opened");
        return nullptr;
    }
    FontFace::VMetrics m = font->faces_[0]->Metrics();
    float s = font->scales_[0];
    font->ascent_ = static_cast<float>(m.ascent) * s;
    font->descent_ = static_cast<float>(m.descent) * s;
    font->lineGap_ = static_cast<float>(m.lineGap) * s;
    font->material_ =
        d.material ? d.material : std::make_shared<Material>(Shader::Find("UIText"), "UIText Default");
    font->spriteAtlas_ = d.spriteAtlas;
    return font;
}

std::shared_ptr<FontAsset> FontAsset::Default() { return Resources::Load<FontAsset>("Fonts/Default"); }

// The reference stays good as more glyphs are added, since an unordered_map does not move its
// elements when it rehashes.
FontAsset::Glyph& FontAsset::GetGlyph(uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    g.codepoint = cp;
    // Index 0 means not found. When no face matches, g keeps face 0 and glyph 0, the missing-glyph
    // box, and that is cached too.
    for (size_t i = 0; i < faces_.size(); i++) {
        int idx = faces_[i]->FindGlyph(cp);
        if (idx != 0) {
            g.face = static_cast<int>(i);
            g.glyph = idx;
            break;
        }
    }
    g.advance = static_cast<float>(faces_[static_cast<size_t>(g.face)]->Advance(g.glyph)) *
                scales_[static_cast<size_t>(g.face)];
    return glyphs_.emplace(cp, g).first->second;
}

bool FontAsset::HasGlyph(uint32_t cp) {
    for (auto& f : faces_)
        if (f->FindGlyph(cp) != 0) return true;
    return false;
}

bool FontAsset::EnsureRasterized(Glyph& g) {
    if (g.rasterized) return g.visible;
    // Set before the work, so a blank or refused glyph is not tried again on each call. g must be
    // the cached record itself; a copy would lose the flag and its slot.
    g.rasterized = true;
    const FontFace& face = *faces_[static_cast<size_t>(g.face)];
    FontFace::SdfBitmap bmp = face.GlyphSdf(g.glyph, scales_[static_cast<size_t>(g.face)], padding_);
    if (bmp.width == 0 || bmp.height == 0) return false;
    if (!atlas_.Add(bmp.width, bmp.height, bmp.pixels.data(), g.slot)) {
        if (!reportedFull_)
            Log::Error("[Font] " + resourcePath + ": glyph atlas is full; some glyphs are not shown");
        reportedFull_ = true;
        return false;
    }
    g.xoff = static_cast<float>(bmp.xoff);
    g.yoff = static_cast<float>(bmp.yoff);
    g.visible = true;
    return true;
}

float FontAsset::Kerning(const Glyph& a, const Glyph& b) const {
    // Glyph indices mean something only within their own face, so pairs across faces get no
    // kerning.
    if (a.face != b.face) return 0;
    return static_cast<float>(faces_[static_cast<size_t>(a.face)]->Kerning(a.glyph, b.glyph)) *
           scales_[static_cast<size_t>(a.face)];
}

}  // namespace engine
