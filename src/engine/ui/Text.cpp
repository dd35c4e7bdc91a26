/*
 * Turns a label's string and style into quads: the string is parsed into items, the items are laid
 * out in the rectangle, and PopulateMesh emits glyphs into submesh 0, inline sprites into submesh
 * 1 and the caret into submesh 2. Setters that affect the layout only go through Changed, and the
 * work is done when a result is next asked for. The layout, the unwrapped size and the wrapped
 * height each remember the version_ they were computed for, so they refresh independently of one
 * another.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

DG_REGISTER_COMPONENT(Text)

void Text::Changed() {
    // version_ starts at 1 and the cached versions at 0, so the first query of each result
    // computes it. A new setter whose value feeds Settings or the parser must end here, or stale
    // sizes are returned.
    version_++;
    itemsValid_ = false;
    SetVerticesDirty();
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Changed();
}
void Text::SetFont(std::shared_ptr<FontAsset> f) {
    if (f == font_) return;
    font_ = std::move(f);
    Changed();
}
void Text::SetFontMaterial(std::shared_ptr<Material> m) { fontMaterial_ = std::move(m); }
void Text::SetFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    Changed();
}
void Text::SetWrapping(bool on) {
    if (on == wrapping_) return;
    wrapping_ = on;
    Changed();
}
void Text::SetOverflow(TextOverflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    Changed();
}
void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    Changed();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Changed();
}
void Text::SetSpriteAtlas(std::shared_ptr<SpriteAtlas> a) {
    if (a == spriteAtlas_) return;
    spriteAtlas_ = std::move(a);
    Changed();
}

// The caret does not influence the layout, so only the mesh is marked dirty and version_ stays as
// it is.
void Text::SetCaret(int index, Color color) {
    if (index == caret_ && color == caretColor_) return;
    caret_ = index;
    caretColor_ = color;
    SetVerticesDirty();
}

FontAsset* Text::activeFont() const {
    if (font_) return font_.get();
    // Fetched on first need and then held here, which keeps the returned raw pointer valid. A null
    // result is not remembered: the next call asks again.
    if (!defaultFont_) defaultFont_ = FontAsset::Default();
    return defaultFont_.get();
}

const SpriteAtlas* Text::sprites() const {
    if (spriteAtlas_) return spriteAtlas_.get();
    FontAsset* f = activeFont();
    return f && f->spriteAtlas() ? f->spriteAtlas().get() : nullptr;
}

// The font and atlas are borrowed pointers, kept alive by this label or its font, so the result is
// meant for immediate use and not for storing across a setter.
TextSettings Text::Settings() const {
    TextSettings s;
    s.font = activeFont();
    s.sprites = sprites();
    s.fontSize = fontSize_;
    s.alignment = alignment_;
    s.wrapping = wrapping_;
    s.overflow = overflow_;
    s.lineSpacing = lineSpacing_;
    return s;
}

void Text::EnsureItems() const {
    if (itemsValid_) return;
    items_ = RichText::Parse(text_, richText_);
    itemsValid_ = true;
}

const std::vector<RichTextItem>& Text::items() {
    EnsureItems();
    return items_;
}

const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The rectangle is part of the key because positions are absolute within it: a resize needs a
    // new layout even when the text is unchanged.
    if (layoutVersion_ != version_ || !(layoutRect_ == r)) {
        EnsureItems();
        layout_.Build(items_, Settings(), r);
        layoutVersion_ = version_;
        layoutRect_ = r;
    }
    return layout_;
}

// Not cached, since each caller may pass a different width; only the parsed items are reused.
Vec2 Text::GetPreferredValues(float maxWidth, float maxHeight) {
    EnsureItems();
    (void)maxHeight;
    return TextLayout::Measure(items_, Settings(), maxWidth);
}

float Text::preferredWidth() const {
    if (measuredVersion_ != version_) {
        EnsureItems();
        TextSettings s = Settings();
        // Wrapping is switched off in the local copy, so the result does not depend on the
        // rectangle and version_ alone is a sufficient key.
        s.wrapping = false;
        unwrapped_ = TextLayout::Measure(items_, s);
        measuredVersion_ = version_;
    }
    return unwrapped_.x;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0;
    // Unlike the preferred width, this depends on the current width, so a narrower rectangle
    // triggers a new measurement.
    if (heightVersion_ != version_ || heightWidth_ != w) {
        EnsureItems();
        wrappedHeight_ = TextLayout::Measure(items_, Settings(), wrapping_ ? w : TextLayout::kUnbounded).y;
        heightVersion_ = version_;
        heightWidth_ = w;
    }
    return wrappedHeight_;
}

// For glyphs the label's own font material wins, then the material set on the graphic, then the
// font's. Sprites and the caret take the default material, as they are not drawn from the font
// atlas.
std::shared_ptr<Material> Text::BaseMaterial(int submesh) const {
    if (submesh == 0) {
        if (fontMaterial_) return fontMaterial_;
        if (material()) return material();
        FontAsset* f = activeFont();
        return f ? f->material() : nullptr;
    }
    return DefaultMaterial();
}

std::shared_ptr<Texture> Text::MainTexture(int submesh) const {
    if (submesh == 0) {
        FontAsset* f = activeFont();
        return f ? f->AtlasTexture() : nullptr;
    }
    if (submesh == 1) {
        const SpriteAtlas* a = sprites();
        return a ? a->texture : nullptr;
    }
    return nullptr;
}

// Another label sharing the font can change the atlas after this mesh was built. The stored
// texture coordinates are fractions of the old atlas size, so a differing version calls for a
// rebuild.
bool Text::NeedsRebuild() const {
    FontAsset* f = activeFont();
    return f && f->atlas().Version() != builtAtlasVersion_;
}

// Only Masking narrows the inherited clip; the other modes leave it alone, so Overflow text can
// show outside the rectangle.
Rect Text::OwnClip(const Rect& clip) const {
    if (overflow_ != TextOverflow::Masking) return clip;
    RectTransform* rt = rectTransform();
    return rt ? clip.Intersect(rt->WorldRect()) : clip;
}

void Text::PopulateMesh(UIMeshBuilder& b, const Rect& rect) {
    (void)rect;
    FontAsset* font = activeFont();
    if (!font) return;
    const TextLayout& lay = layout();
    const auto& its = items();
    float scale = lay.scale();
    // Every glyph goes into the atlas first: the atlas may grow on the way, and the
    // texture coordinates below are fractions of its final size.
    for (const auto& p : lay.placed())
        if (p.sprite < 0) font->EnsureRasterized(font->GetGlyph(p.codepoint));
    // Read after the loop above, so glyphs this label has just added do not make NeedsRebuild
    // report a change straight away.
    builtAtlasVersion_ = font->atlas().Version();
    float aw = static_cast<float>(font->atlas().Width()), ah = static_cast<float>(font->atlas().Height());
    const SpriteAtlas* sheet = sprites();
    for (const auto& p : lay.placed()) {
        Color c = color();
        // An added ellipsis has item -1 and so keeps the label's colour.
        if (p.item >= 0 && its[static_cast<size_t>(p.item)].hasColor)
            c = its[static_cast<size_t>(p.item)].color;
        if (p.sprite >= 0) {
            auto s = sheet ? sheet->GetSprite(p.sprite) : nullptr;
            if (!s) continue;
            Vec4 uv = s->OuterUV();
            // The layout computed the sprite's advance for a height equal to the ascent, so this
            // pair of sizes keeps its proportions.
            float h = lay.ascent();
            // Sprites show their own colours unless a colour tag says otherwise.
            Color sc =
                p.item >= 0 && its[static_cast<size_t>(p.item)].hasColor ? c : Color(1, 1, 1, color().a);
            b.AddQuad(1, {p.x, p.baseline}, {p.x + p.advance, p.baseline + h}, {uv.x, uv.y}, {uv.z, uv.w},
                      sc);
            continue;
        }
        FontAsset::Glyph& g = font->GetGlyph(p.codepoint);
        if (!g.visible) continue;
        float x0 = p.x + g.xoff * scale;
        // y grows upward here while yoff counts downward from the baseline, so a negative yoff
        // puts the glyph's top above it.
        float top = p.baseline - g.yoff * scale;
        float w = static_cast<float>(g.slot.width) * scale, h = static_cast<float>(g.slot.height) * scale;
        // Slots are measured from the atlas top but v runs from the bottom. With ah = 100, a slot
        // at y 10 of height 20 spans v from 0.7 to 0.9.
        Vec2 uvMin{static_cast<float>(g.slot.x) / aw, 1 - static_cast<float>(g.slot.y + g.slot.height) / ah};
        Vec2 uvMax{static_cast<float>(g.slot.x + g.slot.width) / aw, 1 - static_cast<float>(g.slot.y) / ah};
        b.AddQuad(0, {x0, top - h}, {x0 + w, top}, uvMin, uvMax, c);
    }
    if (caret_ >= 0) {
        Vec2 at = lay.CaretPosition(caret_);
        // At least one unit wide so that small text keeps a visible caret; at font size 36 it is
        // 2.16. The descent is negative, so the quad reaches below the baseline.
        float width = std::max(1.0f, fontSize_ * 0.06f);
        b.AddQuad(2, {at.x, at.y + lay.descent()}, {at.x + width, at.y + lay.ascent()}, {0, 0}, {1, 1},
                  caretColor_);
    }
}

}  // namespace engine
