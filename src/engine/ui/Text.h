#pragma once
// A label: signed-distance text in a font asset (Fonts/Default when none is set)
// drawn with the font's material or a named one (outline, shadow), with alignment,
// wrapping and overflow (TextLayout.h), rich-text colour tags and inline sprites
// (RichText.h) unless richText is off. Untagged text has the label's colour; a
// colour tag replaces it. Inline sprites come from spriteAtlas, else the font's.
//
// Its layout sizes are the text's: preferred width unwrapped, preferred height
// wrapped at the current width.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
    DG_COMPONENT("Text")
public:
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text_);
        v("font", font_);
        v("fontMaterial", fontMaterial_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
        v("wrapping", wrapping_);
        v("overflow", overflow_);
        v("richText", richText_);
        v("lineSpacing", lineSpacing_);
        v("spriteAtlas", spriteAtlas_);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    // The font asset set (null: the default is used).
    const std::shared_ptr<FontAsset>& font() const { return font_; }
    void SetFont(std::shared_ptr<FontAsset> f);
    // The font in use.
    FontAsset* activeFont() const;
    const std::shared_ptr<Material>& fontMaterial() const { return fontMaterial_; }
    void SetFontMaterial(std::shared_ptr<Material> m);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool wrapping() const { return wrapping_; }
    void SetWrapping(bool on);
    TextOverflow overflow() const { return overflow_; }
    void SetOverflow(TextOverflow o);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    const std::shared_ptr<SpriteAtlas>& spriteAtlas() const { return spriteAtlas_; }
    void SetSpriteAtlas(std::shared_ptr<SpriteAtlas> a);

    // The size the text needs within at most maxWidth (it wraps there when wrapping
    // is on) and maxHeight (which does not cut: the height may come out larger).
    Vec2 GetPreferredValues(float maxWidth = TextLayout::kUnbounded,
                            float maxHeight = TextLayout::kUnbounded);
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    // The layout for the current rectangle.
    const TextLayout& layout();
    const std::vector<RichTextItem>& items();

    // Input fields show their caret through their text: before character `index`
    // of the text (-1 hides it).
    void SetCaret(int index, Color color);

protected:
    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    int SubmeshCount() const override { return 3; }
    std::shared_ptr<Material> BaseMaterial(int submesh) const override;
    std::shared_ptr<Texture> MainTexture(int submesh) const override;
    bool NeedsRebuild() const override;
    Rect OwnClip(const Rect& clip) const override;

private:
    void Changed();
    TextSettings Settings() const;
    const SpriteAtlas* sprites() const;
    void EnsureItems() const;

    std::string text_;
    std::shared_ptr<FontAsset> font_;
    std::shared_ptr<Material> fontMaterial_;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrapping_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool richText_ = true;
    float lineSpacing_ = 1;
    std::shared_ptr<SpriteAtlas> spriteAtlas_;

    mutable std::shared_ptr<FontAsset> defaultFont_;
    mutable std::vector<RichTextItem> items_;
    mutable bool itemsValid_ = false;
    uint64_t version_ = 1;
    TextLayout layout_;
    uint64_t layoutVersion_ = 0;
    Rect layoutRect_;
    mutable uint64_t measuredVersion_ = 0;
    mutable Vec2 unwrapped_;
    mutable float heightWidth_ = -1, wrappedHeight_ = 0;
    mutable uint64_t heightVersion_ = 0;
    uint64_t builtAtlasVersion_ = 0;
    int caret_ = -1;
    Color caretColor_ = Color::Black();
};

}  // namespace engine
