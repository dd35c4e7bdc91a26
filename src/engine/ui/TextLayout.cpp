/*
 * Computes where each item of a label goes, or just how much room the items need. Analyze gives
 * every item an advance and its break flags, and BreakLines turns those into item ranges. Measure
 * and Build share both steps, so a measured size matches the later layout for the same settings
 * and width. Build then drops or shortens lines by overflow mode, aligns the block and its lines,
 * and records a pen position for each item and caret index. The y axis points up, so later lines
 * have smaller baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A line may break on either side of these characters without a space.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, kana, CJK symbols, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);
}

// The newline is left out because it is handled separately, and the no-break space U+00A0 is
// absent, so it does not open a break.
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scales the sprite to the given height with its proportions kept: a 64 by 32 sprite at height 20
// is 40 wide. An unknown sprite or one without height takes no width.
float SpriteWidth(const SpriteAtlas* sprites, int index, float height) {
    auto s = sprites ? sprites->GetSprite(index) : nullptr;
    if (!s || s->rect.height <= 0) return 0;
    return height * s->rect.width / s->rect.height;
}

}  // namespace

// The returned arrays run parallel to items, one entry each, so an item index works in all of
// them.
TextLayout::Metrics TextLayout::Analyze(const std::vector<RichTextItem>& items, const TextSettings& s,
                                        float scale) {
    Metrics m;
    size_t n = items.size();
    m.advance.assign(n, 0);
    m.space.assign(n, false);
    m.newline.assign(n, false);
    m.breakBefore.assign(n, false);
    const FontAsset::Glyph* prev = nullptr;
    for (size_t i = 0; i < n; i++) {
        const RichTextItem& it = items[i];
        uint32_t c = it.codepoint;
        if (c == '\n') {
            m.newline[i] = true;
            // Kerning applies between neighbouring glyphs only, so a newline or sprite clears the
            // previous one.
            prev = nullptr;
            continue;
        }
        if (it.sprite >= 0) {
            m.advance[i] = SpriteWidth(s.sprites, it.sprite, s.font ? s.font->ascent() * scale : 0);
            prev = nullptr;
        } else if (c < 0x20 && c != '\t') {
            continue;  // other control characters take no room
        } else if (s.font) {
            // A tab is a fixed four spaces wide, not a jump to a tab stop.
            FontAsset::Glyph& g = s.font->GetGlyph(c == '\t' ? ' ' : c);
            float adv = g.advance * (c == '\t' ? 4.0f : 1.0f);
            if (prev) adv += s.font->Kerning(*prev, g);
            m.advance[i] = adv * scale;
            prev = &g;
        }
        m.space[i] = IsSpace(c);
        // Spaces are never break points themselves: in "ab cd" the only one is before "c", which
        // leaves the space at the end of the first line.
        if (i > 0 && !m.space[i] && !m.newline[i - 1])
            m.breakBefore[i] = m.space[i - 1] || IsCjk(c) || IsCjk(items[i - 1].codepoint);
    }
    return m;
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::vector<RichTextItem>& items, const Metrics& m,
                                                     bool wrap, float maxWidth) {
    std::vector<Line> lines;
    int n = static_cast<int>(items.size());
    int start = 0;
    float x = 0;
    auto widthOf = [&](int a, int b) {
        // Trailing spaces hang past the edge and do not count.
        while (b > a && m.space[static_cast<size_t>(b - 1)]) b--;
        float w = 0;
        for (int k = a; k < b; k++) w += m.advance[static_cast<size_t>(k)];
        return w;
    };
    for (int i = 0; i < n; i++) {
        size_t ui = static_cast<size_t>(i);
        // The newline item belongs to neither line. Text ending in one leaves start at n, which
        // yields an empty last line below.
        if (m.newline[ui]) {
            lines.push_back({start, i, widthOf(start, i)});
            start = i + 1;
            x = 0;
            continue;
        }
        float adv = m.advance[ui];
        // Requiring i > start gives each wrapped line at least one item, however narrow the width.
        // Spaces never cause a wrap, and the small tolerance absorbs rounding in the summed
        // advances.
        if (wrap && i > start && !m.space[ui] && x + adv > maxWidth + 0.001f) {
            int brk = -1;
            for (int j = i; j > start; j--)
                if (m.breakBefore[static_cast<size_t>(j)]) {
                    brk = j;
                    break;
                }
            // No break point on this line means the word itself is too long, so it is split right
            // before the item that overflowed.
            if (brk < 0) brk = i;
            lines.push_back({start, brk, widthOf(start, brk)});
            start = brk;
            while (start < i && m.space[static_cast<size_t>(start)]) start++;
            x = 0;
            // Items between the break and i have moved to the new line, so the pen restarts with
            // their widths; in the example above that is 20.
            for (int k = start; k < i; k++) x += m.advance[static_cast<size_t>(k)];
        }
        x += adv;
    }
    // Even an empty list yields one line, so there is a line for the caret to stand on.
    if (n > 0 || lines.empty()) lines.push_back({start, n, widthOf(start, n)});
    return lines;
}

Vec2 TextLayout::Measure(const std::vector<RichTextItem>& items, const TextSettings& s, float maxWidth) {
    if (!s.font || items.empty()) return {0, 0};
    float scale = s.fontSize / s.font->samplingSize();
    Metrics m = Analyze(items, s, scale);
    // An unbounded width is treated as no wrapping.
    auto lines = BreakLines(items, m, s.wrapping && std::isfinite(maxWidth), maxWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    float lineHeight = (s.font->ascent() - s.font->descent() + s.font->lineGap()) * scale * s.lineSpacing;
    // Line spacing and gap count between lines only. With ascent 30, descent -10, gap 5 and
    // spacing 1, three lines take 2 * 45 + 40 = 130.
    float h =
        static_cast<float>(lines.size() - 1) * lineHeight + (s.font->ascent() - s.font->descent()) * scale;
    return {w, h};
}

void TextLayout::Build(const std::vector<RichTextItem>& items, const TextSettings& s, const Rect& rect) {
    placed_.clear();
    lines_.clear();
    // One entry more than the items, for the caret after the last. Without a font they all stay at
    // the upper left corner.
    carets_.assign(items.size() + 1, {rect.xMin(), rect.yMax()});
    truncated_ = false;
    if (!s.font) return;
    scale_ = s.fontSize / s.font->samplingSize();
    ascent_ = s.font->ascent() * scale_;
    descent_ = s.font->descent() * scale_;
    lineHeight_ = (s.font->ascent() - s.font->descent() + s.font->lineGap()) * scale_ * s.lineSpacing;
    Metrics m = Analyze(items, s, scale_);
    std::vector<Line> all = BreakLines(items, m, s.wrapping, rect.width);

    size_t visible = all.size();
    bool cutLines = s.overflow == TextOverflow::Truncate || s.overflow == TextOverflow::Ellipsis;
    if (cutLines) {
        visible = 0;
        // Counts the lines that fit whole. With a line height of 45 and glyph height of 40, a
        // rectangle 100 high holds two: 85 fits, 130 does not.
        while (visible < all.size() &&
               static_cast<float>(visible) * lineHeight_ + (ascent_ - descent_) <= rect.height + 0.01f)
            visible++;
        if (visible < all.size()) truncated_ = true;
    }

    float ellipsisAdvance = 0;
    if (s.overflow == TextOverflow::Ellipsis) ellipsisAdvance = s.font->GetGlyph(kEllipsis).advance * scale_;
    std::vector<bool> ellipsis(visible, false);
    if (s.overflow == TextOverflow::Ellipsis) {
        for (size_t li = 0; li < visible; li++) {
            Line& l = all[li];
            // Only the last visible line stands for dropped lines below it; a line that is too
            // wide gets its own ellipsis.
            bool lastCut = truncated_ && li + 1 == visible;
            bool tooWide = l.width > rect.width + 0.01f;
            if (!lastCut && !tooWide) continue;
            // Take characters off the end until the line and the ellipsis fit.
            float w = l.width;
            while (l.end > l.first &&
                   (w + ellipsisAdvance > rect.width + 0.01f || m.space[static_cast<size_t>(l.end - 1)])) {
                l.end--;
                w -= m.advance[static_cast<size_t>(l.end)];
            }
            l.width = std::max(0.0f, w) + ellipsisAdvance;
            ellipsis[li] = true;
            truncated_ = true;
        }
    }

    // Zero is handled apart because visible - 1 would wrap around in an unsigned type.
    float blockHeight =
        visible == 0 ? 0 : static_cast<float>(visible - 1) * lineHeight_ + (ascent_ - descent_);
    float top;
    float vfrac = VerticalFractionFromTop(s.alignment);
    // The exact comparisons hold because the fraction is 0, 0.5 or 1, all exact in a float.
    if (vfrac == 0)
        top = rect.yMax();
    else if (vfrac == 1)
        top = rect.yMin() + blockHeight;
    else
        top = rect.center().y + blockHeight * 0.5f;
    float hfrac = HorizontalFraction(s.alignment);

    float baseline = top - ascent_;
    for (size_t li = 0; li < visible; li++) {
        Line l = all[li];
        l.baseline = baseline - static_cast<float>(li) * lineHeight_;
        l.x = rect.xMin() + (rect.width - l.width) * hfrac;
        float x = l.x;
        for (int i = l.first; i < l.end; i++) {
            size_t ui = static_cast<size_t>(i);
            carets_[ui] = {x, l.baseline};
            // Items without width produce nothing to draw, but sprites are kept even then. Spaces
            // get a caret position and move the pen without being placed.
            if (!m.newline[ui] && (m.advance[ui] > 0 || items[ui].sprite >= 0)) {
                Placed p;
                p.item = i;
                p.codepoint = items[ui].codepoint;
                p.sprite = items[ui].sprite;
                p.x = x;
                p.baseline = l.baseline;
                p.advance = m.advance[ui];
                p.line = static_cast<int>(li);
                if (!m.space[ui]) placed_.push_back(p);
            }
            x += m.advance[ui];
        }
        if (ellipsis[li]) {
            Placed p;
            p.codepoint = kEllipsis;
            p.x = x;
            p.baseline = l.baseline;
            p.advance = ellipsisAdvance;
            p.line = static_cast<int>(li);
            placed_.push_back(p);
        }
        // Items past the line's end (cut off, trailing spaces, the newline) sit at its end.
        int count = static_cast<int>(items.size());
        // For the last visible line the bound is count + 1, so the loop also fills the caret after
        // the final item and those of dropped lines.
        int next = li + 1 < visible ? all[li + 1].first : count + 1;
        for (int i = l.end; i < next && i <= count; i++) carets_[static_cast<size_t>(i)] = {x, l.baseline};
        lines_.push_back(l);
    }
    // No line fits, so carets go where the first baseline would start under the chosen alignment.
    if (visible == 0) {
        for (auto& c : carets_) c = {rect.xMin() + rect.width * hfrac, top - ascent_};
    }
}

// Out-of-range indices are clamped to the first or last position; before any Build the result is a
// default Vec2.
Vec2 TextLayout::CaretPosition(int item) const {
    if (carets_.empty()) return {};
    size_t i = static_cast<size_t>(std::clamp(item, 0, static_cast<int>(carets_.size()) - 1));
    return carets_[i];
}

}  // namespace engine
