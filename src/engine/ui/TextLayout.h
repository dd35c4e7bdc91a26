#pragma once
// Places the items of a label (RichText.h) in a rectangle: lines broken at
// newlines and, with wrapping, at spaces or around CJK characters (a word longer
// than the line is broken anywhere), aligned per line and as a block, and cut where
// the overflow mode says:
//   Overflow  every line is shown, beyond the rectangle if need be;
//   Truncate  lines that do not fit the height entirely are dropped;
//   Ellipsis  as Truncate, and the last line shown ends in "…" when text was cut
//             (without wrapping, lines too wide are cut with "…" too);
//   Masking   every line is laid out, and drawing clips to the rectangle.
// Positions are in the rectangle's space; fontSize is the em in canvas units.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextSettings.h"

namespace engine {

class TextLayout {
public:
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    static constexpr uint32_t kEllipsis = 0x2026;

    struct Placed {
        int item = -1;  // index into the items; -1 for an added ellipsis
        uint32_t codepoint = 0;
        int sprite = -1;
        float x = 0, baseline = 0;  // the pen
        float advance = 0;
        int line = 0;
    };
    struct Line {
        int first = 0, end = 0;  // items [first, end)
        float width = 0;
        float x = 0, baseline = 0;
    };

    // Lays the items out in rect.
    void Build(const std::vector<RichTextItem>& items, const TextSettings& s, const Rect& rect);
    // The size the items need with lines no wider than maxWidth (when wrapping).
    static Vec2 Measure(const std::vector<RichTextItem>& items, const TextSettings& s,
                        float maxWidth = kUnbounded);

    const std::vector<Placed>& placed() const { return placed_; }
    // The lines shown.
    const std::vector<Line>& lines() const { return lines_; }
    // Something was left out (Truncate, Ellipsis).
    bool truncated() const { return truncated_; }
    // Pen position before item i (i == item count: after the last), on its line.
    Vec2 CaretPosition(int item) const;
    float scale() const { return scale_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

private:
    struct Metrics {
        std::vector<float> advance;
        std::vector<bool> space, newline, breakBefore;
    };
    static Metrics Analyze(const std::vector<RichTextItem>& items, const TextSettings& s, float scale);
    static std::vector<Line> BreakLines(const std::vector<RichTextItem>& items, const Metrics& m, bool wrap,
                                        float maxWidth);
    std::vector<Placed> placed_;
    std::vector<Line> lines_;
    std::vector<Vec2> carets_;
    bool truncated_ = false;
    float scale_ = 1, lineHeight_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace engine
