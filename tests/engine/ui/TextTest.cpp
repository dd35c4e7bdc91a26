// Rich-text markup, text layout with the default font, and the glyph atlas.
#include "engine/core/Resources.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UITestSupport.h"
#include "engine/core/Utf8.h"

namespace uitest {
namespace {

// Flattens parsed items to one string that a test can compare: characters as UTF-8, sprites as
// their index in brackets. An item is a sprite when its index is zero or more; a negative index
// marks a character, whose code point is then used.
std::string Shown(const std::vector<RichTextItem>& items) {
    std::string s;
    for (auto& it : items) {
        if (it.sprite >= 0)
            s += "[" + std::to_string(it.sprite) + "]";
        else
            Utf8::Append(s, it.codepoint);
    }
    return s;
}

TEST(RichTextTest, TagsAreReadAndEverythingElseIsShownAsWritten) {
    struct Case {
        const char* name;
        const char* text;
        bool rich;
        const char* shown;
    };
    // Only a complete, well-formed, known tag is consumed; everything else stays in the text. In
    // "bad colour" the refused opening tag is shown, yet the closing tag still vanishes. In "a
    // less-than before a tag" the first "<" is plain text and the tag starts at the second.
    const Case cases[] = {
        {"colour", "a<color=#FF0000>b</color>c", true, "abc"},
        {"colour with alpha, quoted", "<color=\"#00FF0080\">x</color>", true, "x"},
        {"sprite", "+25<sprite index=0>", true, "+25[0]"},
        {"short sprite", "<sprite=3>!", true, "[3]!"},
        {"unknown tag", "<b>bold</b>", true, "<b>bold</b>"},
        {"bad colour", "<color=red>x</color>", true, "<color=red>x"},
        {"unclosed", "1 < 2 and <color=#FF0000", true, "1 < 2 and <color=#FF0000"},
        {"a less-than before a tag", "a<<color=#FF0000>b", true, "a<b"},
        {"rich text off", "<color=#FF0000>Bob</color><sprite index=0>", false,
         "<color=#FF0000>Bob</color><sprite index=0>"},
        {"negative sprite", "<sprite index=-1>", true, "<sprite index=-1>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(RichText::Parse(c.text, c.rich)), c.shown);
    }
}

TEST(RichTextTest, ColoursNestAndSourcePositionsCountCodePoints) {
    auto items = RichText::Parse("é<color=#FF0000>r<color=#0000FF>b</color>r</color>n", true);
    // Must hold before the items are indexed below: five characters, so indices 0 to 4 exist.
    ASSERT_EQ(Shown(items), "érbrn");
    EXPECT_FALSE(items[0].hasColor);
    EXPECT_EQ(items[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(items[2].color, Color(0, 0, 1, 1));
    // Closing the inner colour returns to the enclosing red, not to no colour, so the open colours
    // act as a stack.
    EXPECT_EQ(items[3].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(items[4].hasColor);
    // Tags count towards the position although they yield no items: "é" is 0, the tag takes 1 to
    // 15, and "r" is 16. Counting bytes would give 17, as "é" takes two.
    EXPECT_EQ(items[1].source, 16);  // "é" is one code point, the tag fifteen
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
    // In order: a two-byte and a three-byte sequence that are both cut short, a whole emoji, an
    // overlong slash and an encoded surrogate.
    const std::string bad =
        std::string("a\xC3") + "\xE2\x82" + "\xF0\x9F\x98\x80" + "\xC0\xAF" + "\xED\xA0\x80";
    auto cps = Utf8::Decode(bad);
    ASSERT_GE(cps.size(), 3u);
    EXPECT_EQ(cps[0], 'a');
    EXPECT_EQ(cps[1], Utf8::kReplacement);
    size_t emoji = 0;
    for (uint32_t c : cps)
        if (c == 0x1F600) emoji++;
    // The cut sequence just before the emoji must not swallow its first byte, or the emoji would
    // be lost.
    EXPECT_EQ(emoji, 1u);
    // How many replacements each broken sequence yields is left open. What matters is that nothing
    // else comes out, such as a "/" from the overlong C0 AF.
    for (uint32_t c : cps) EXPECT_TRUE(c == 'a' || c == 0x1F600 || c == Utf8::kReplacement);
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("Tiếng Việt 中文")), "Tiếng Việt 中文");
}

TEST(Utf8Test, IsValidTellsWellFormedTextFromBrokenBytes) {
    // The replacement character is valid input in its own right, so validity cannot be judged by
    // decoding and looking for kReplacement. F4 90 80 80 would be U+110000, one past the last code
    // point.
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Tiếng Việt 中文 \xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBD", true},       // the replacement character itself
        {"\xFF\xFE", false},           // never UTF-8
        {"a\xC3", false},               // cut short at the end
        {"\xE2\x82x", false},          // a missing continuation byte
        {"\xC0\xAF", false},           // overlong
        {"\xED\xA0\x80", false},       // a surrogate
        {"\xF4\x90\x80\x80", false},   // past U+10FFFF
        {"\x80", false},                // a stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.text;
}

// Adds the default font and helpers that measure with it. Expected widths come from the font
// through Width, so the tests hold no pixel widths of their own.
class TextLayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        font = FontAsset::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_TRUE(font)
            << "the default font (Fonts/Default.json) needs fonts-dejavu-core and fonts-noto-cjk";
    }
    TextSettings Settings(TextAnchor a = TextAnchor::UpperLeft, bool wrap = true,
                          TextOverflow o = TextOverflow::Overflow) {
        TextSettings s;
        // A raw pointer: the settings do not keep the font alive, the fixture's shared_ptr does.
        s.font = font.get();
        s.fontSize = 40;
        s.alignment = a;
        s.wrapping = wrap;
        s.overflow = o;
        return s;
    }
    // Rebuilds each line's text from the placed characters, using the line number each one
    // carries. Spaces do not appear among them, so "alpha beta" on one line reads "alphabeta".
    std::vector<std::string> LineTexts(const TextLayout& l) {
        std::vector<std::string> out(l.lines().size());
        for (auto& p : l.placed()) Utf8::Append(out[static_cast<size_t>(p.line)], p.codepoint);
        return out;
    }
    // The width of the text on one unbroken line at the size from Settings, with markup taken
    // literally.
    float Width(const std::string& s) {
        return TextLayout::Measure(RichText::Parse(s, false), Settings(), TextLayout::kUnbounded).x;
    }
    std::shared_ptr<FontAsset> font;
};

TEST_F(TextLayoutTest, DefaultFontCoversTheGameLanguages) {
    // Latin with Vietnamese and Cyrillic from the first face; CJK from the fallback.
    for (uint32_t c : {U'A', U'ệ', U'Ж'}) {
        EXPECT_TRUE(font->HasGlyph(c)) << c;
        // Face 0 is the first in the font's list and is preferred; later faces serve only what it
        // lacks.
        EXPECT_EQ(font->GetGlyph(c).face, 0) << c;
    }
    for (uint32_t c : {U'日', U'本', U'ひ', U'한', U'国', U'简'}) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(font->HasGlyph(c));
        FontAsset::Glyph& g = font->GetGlyph(c);
        EXPECT_EQ(g.face, 1);
        EXPECT_NE(g.glyph, 0);
        // The slot is read only after this call, which makes sure the glyph's image is in the
        // atlas.
        ASSERT_TRUE(font->EnsureRasterized(g));
        // The distance image has inside (above 0.5) and outside (below) pixels.
        int inside = 0, outside = 0;
        for (int y = 0; y < g.slot.height; y++)
            for (int x = 0; x < g.slot.width; x++) {
                uint8_t v = font->atlas().At(g.slot.x + x, g.slot.y + y);
                (v > 128 ? inside : outside)++;
            }
        // Both counts must be above ten, which rules out a blank slot as well as a solid one.
        EXPECT_GT(inside, 10);
        EXPECT_GT(outside, 10);
    }
    EXPECT_FALSE(font->HasGlyph(0xE000));  // private use: nobody has it
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAroundCjkAndBreaksLongWords) {
    // The width of a space, as what "alpha beta" has beyond its two words.
    float wordA = Width("alpha"), space = Width("alpha beta") - Width("alpha") - Width("beta");
    EXPECT_GT(space, 0);
    TextLayout l;
    // Room for "alpha beta" but not for a third word.
    float width = Width("alpha beta") + space + Width("g") * 0.5f;
    l.Build(RichText::Parse("alpha beta gamma", false), Settings(), {0, 0, width, 500});
    EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"alphabeta", "gamma"}));
    EXPECT_NEAR(l.lines()[0].width, Width("alpha beta"), 0.01f);  // the trailing space does not count

    l.Build(RichText::Parse("line one\nline two", false), Settings(), {0, 0, 1000, 500});
    EXPECT_EQ(l.lines().size(), 2u);

    // Ten letters in the width of the five in "alpha", with no space to break at.
    l.Build(RichText::Parse("abcdefghij", false), Settings(), {0, 0, wordA, 500});
    ASSERT_GE(l.lines().size(), 2u);  // one word too long for the line is broken anyway
    for (auto& line : l.lines()) EXPECT_LE(line.width, wordA + 0.01f);

    float cjk = Width("日本語");
    // The room is 1.5 times three characters, or 4.5 of them, so four go on the first line and two
    // on the second. There are no spaces: the break falls between characters.
    l.Build(RichText::Parse("日本語日本語", false), Settings(), {0, 0, cjk * 1.5f, 500});
    EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"日本語日", "本語"}));

    // The rect is only as wide as "alpha", so the same text would wrap if wrapping were on.
    l.Build(RichText::Parse("alpha beta", false), Settings(TextAnchor::UpperLeft, false), {0, 0, wordA, 500});
    EXPECT_EQ(l.lines().size(), 1u);  // no wrapping
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlock) {
    struct Case {
        TextAnchor anchor;
        float lineX;            // of a line 'w' wide in a 400-wide rect at x 0
        float blockTopFromTop;  // free space above the block (rect 300 high)
    };
    float w = Width("Hello");
    TextLayout probe;
    probe.Build(RichText::Parse("Hello", false), Settings(), {0, 0, 400, 300});
    // The height of a single line. The descent is negative, being below the baseline, so
    // subtracting it adds its depth.
    float block = probe.ascent() - probe.descent();
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (400 - w) / 2, 0},
        {TextAnchor::MiddleRight, 400 - w, (300 - block) / 2},
        {TextAnchor::LowerCenter, (400 - w) / 2, 300 - block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout l;
        l.Build(RichText::Parse("Hello", false), Settings(c.anchor), {0, 0, 400, 300});
        ASSERT_EQ(l.lines().size(), 1u);
        EXPECT_NEAR(l.lines()[0].x, c.lineX, 0.01f);
        // y runs upwards from the rect's bottom, so baseline plus ascent is the top of the line,
        // and 300 minus that is the gap above it.
        EXPECT_NEAR(300 - (l.lines()[0].baseline + l.ascent()), c.blockTopFromTop, 0.01f);
    }
}

TEST_F(TextLayoutTest, OverflowModesCutLinesAndEndWithAnEllipsis) {
    TextLayout l;
    std::string text = "one two three four five six seven";
    // Wide enough for one of the longest words, so the text needs many lines.
    float wordWidth = Width("three") + Width(" ");
    l.Build(RichText::Parse(text, false), Settings(), {0, 0, wordWidth, 10000});
    // The rect is 10000 high, so this counts the lines with no height limit in play; it is the
    // number Overflow must reach again below.
    size_t allLines = l.lines().size();
    ASSERT_GE(allLines, 4u);
    // One step from baseline to baseline plus the height of a single line. Two full line heights
    // would be a different number whenever the font has a line gap.
    float two = l.lineHeight() + (l.ascent() - l.descent());  // exactly two lines high

    l.Build(RichText::Parse(text, false), Settings(TextAnchor::UpperLeft, true, TextOverflow::Overflow),
            {0, 0, wordWidth, two});
    EXPECT_EQ(l.lines().size(), allLines);
    EXPECT_FALSE(l.truncated());

    l.Build(RichText::Parse(text, false), Settings(TextAnchor::UpperLeft, true, TextOverflow::Truncate),
            {0, 0, wordWidth, two});
    EXPECT_EQ(l.lines().size(), 2u);
    EXPECT_TRUE(l.truncated());
    // Truncate drops the extra lines without marking the cut, unlike Ellipsis.
    EXPECT_NE(l.placed().back().codepoint, TextLayout::kEllipsis);

    l.Build(RichText::Parse(text, false), Settings(TextAnchor::UpperLeft, true, TextOverflow::Ellipsis),
            {0, 0, wordWidth, two});
    ASSERT_EQ(l.lines().size(), 2u);
    EXPECT_EQ(l.placed().back().codepoint, TextLayout::kEllipsis);
    // The ellipsis must fit inside the width too, so characters give way to it where the line is
    // full.
    EXPECT_LE(l.lines()[1].width, wordWidth + 0.01f);

    // Without wrapping, a name too long for its label is cut with an ellipsis.
    l.Build(RichText::Parse("Bartholomew", false),
            Settings(TextAnchor::UpperLeft, false, TextOverflow::Ellipsis), {0, 0, Width("Barth"), 100});
    // Here the width forces the cut, not the number of lines.
    EXPECT_EQ(l.placed().back().codepoint, TextLayout::kEllipsis);
    EXPECT_LE(l.lines()[0].width, Width("Barth") + 0.01f);
}

TEST_F(TextLayoutTest, CaretPositionsFollowTheCharacters) {
    TextLayout l;
    l.Build(RichText::Parse("ab", false), Settings(), {0, 0, 400, 100});
    EXPECT_NEAR(l.CaretPosition(0).x, 0, 1e-3f);
    // Caret n stands before character n, so its x is the width of the first n characters. Index 2,
    // one past the last character, is allowed and gives the end of the text.
    EXPECT_NEAR(l.CaretPosition(1).x, Width("a"), 0.01f);
    EXPECT_NEAR(l.CaretPosition(2).x, Width("ab"), 0.01f);
    l.Build(RichText::Parse("", false), Settings(TextAnchor::MiddleCenter), {0, 0, 400, 100});
    // Empty text still has a caret, placed by the alignment: the middle of 400 is 200.
    EXPECT_NEAR(l.CaretPosition(0).x, 200, 1e-3f);
}

TEST_F(TextLayoutTest, LabelsColourTagsAndSprites) {
    Object* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "Label", {0, 0}, {500, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto tex = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    // The sheet is two pixels wide, a red and a green one, and each sprite is one pixel.
    auto atlas = SpriteAtlas::FromJson(tex, Json::parse(R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]},
                                                                       {"name": "b", "rect": [1, 0, 1, 1]}]})"),
                                       "test");
    ASSERT_TRUE(atlas);
    text->SetSpriteAtlas(atlas);
    text->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    text->SetText("x<color=#FF0000>y</color><sprite index=1>");
    // Builds the mesh directly, with no frame drawn.
    text->Rebuild();
    const Mesh& m = *text->mesh();
    // Two glyph quads, one sprite quad.
    EXPECT_EQ(m.Triangles(0).size(), 12u);
    // Glyphs and sprites have separate submeshes, 0 and 1, with six indices to a quad: two glyphs
    // make 12, one sprite makes 6.
    EXPECT_EQ(m.Triangles(1).size(), 6u);
    EXPECT_EQ(m.Colors()[m.Triangles(0)[0]], Color(0.5f, 0.5f, 0.5f, 1));  // untagged: the label's colour
    // Index 6 is the first of the second quad, the "y".
    EXPECT_EQ(m.Colors()[m.Triangles(0)[6]], Color(1, 0, 0, 1));           // tagged: the tag's, not mixed
    // The sprite's quad uses the second cell of the sheet.
    float u = m.UVs()[m.Triangles(1)[0]].x;
    // The second of two cells starts at u = 1 / 2.
    EXPECT_GE(u, 0.5f);

    // Off, the same text shows its markup.
    text->SetRichText(false);
    text->Rebuild();
    EXPECT_EQ(text->mesh()->Triangles(1).size(), 0u);
    // More than 120 indices means more than 20 quads. The markup alone brings the text well past
    // that.
    EXPECT_GT(text->mesh()->Triangles(0).size(), 12u * 10);
}

TEST(FontAtlasTest, GrowsAndKeepsWhatItHeld) {
    // Starts 32 wide and may grow to 128. Only one 20 x 20 image fits a 32 page, so growth comes
    // quickly.
    FontAtlas atlas(32, 128);
    std::vector<uint8_t> a(20 * 20, 200), b(20 * 20, 90);
    FontAtlas::Slot first;
    ASSERT_TRUE(atlas.Add(20, 20, a.data(), first));
    uint64_t v = atlas.Version();
    FontAtlas::Slot s;
    int added = 1;
    // Ends with the image that made the page grow, so s is then a slot on the larger page.
    while (atlas.Width() == 32) {
        ASSERT_TRUE(atlas.Add(20, 20, b.data(), s));
        added++;
    }
    EXPECT_EQ(atlas.Width(), 64);
    EXPECT_GT(atlas.Version(), v);
    // The two fill values, 200 and 90, tell the first image from the later ones. Slots are pixel
    // positions, so one handed out before the growth must stay good after it.
    EXPECT_EQ(atlas.At(first.x + 10, first.y + 10), 200);  // the first glyph is where it was
    EXPECT_EQ(atlas.At(s.x + 5, s.y + 5), 90);
    // The texture matches, rows bottom up.
    auto tex = atlas.GetTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 64);
    // The atlas counts rows from the top and the texture from the bottom, so row y becomes height
    // - 1 - y. The value is in the alpha channel.
    EXPECT_EQ(tex->GetPixel(first.x + 10, tex->Height() - 1 - (first.y + 10))[3], 200);
    // Until it is full at its largest.
    while (atlas.Add(20, 20, b.data(), s)) added++;
    EXPECT_EQ(atlas.Width(), 128);
    EXPECT_GE(added, 25);  // 5 x 5 slots of 21 fit a 128 page at least
}

TEST_F(TextLayoutTest, FontAtlasGrowsOnDemandAndLabelsRebuild) {
    FontAsset::Description d;
    d.faces.push_back({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0});
    d.faces.push_back({"NotoSansCJK-Regular.ttc", 2});  // found by name under the font folders
    d.atlasSize = 64;
    d.maxAtlasSize = 1024;
    auto small = FontAsset::Create(d, "small");
    ASSERT_TRUE(small);
    // Both faces must have been found, since the second label's CJK text depends on the fallback.
    ASSERT_EQ(small->FaceCount(), 2u);

    Object* canvas = MakeCanvas();
    auto* first = MakeRect(canvas, "First", {0, 0}, {500, 100})->gameObject()->AddComponent<Text>();
    first->SetFont(small);
    first->SetText("AB");
    first->Rebuild();
    // A quad has four vertices, so entry 4 is the first of the second glyph.
    Vec2 uvBefore = first->mesh()->UVs()[4];  // the B, which is not at the atlas's edge
    float widthBefore = static_cast<float>(small->atlas().Width());
    uint64_t version = small->atlas().Version();

    auto* second = MakeRect(canvas, "Second", {0, 0}, {500, 100})->gameObject()->AddComponent<Text>();
    second->SetFont(small);
    second->SetText("中文한국어日本語 Tiếng Việt Русский");
    Tick();  // draws both: the second grows the atlas, the first rebuilds for it
    EXPECT_GT(small->atlas().Version(), version);
    float widthAfter = static_cast<float>(small->atlas().Width());
    EXPECT_GT(widthAfter, widthBefore);
    Vec2 uvAfter = first->mesh()->UVs()[4];
    // Were u zero, the comparison below would hold whatever the width.
    EXPECT_GT(uvBefore.x, 0);
    // u times the width is the pixel column, which growth leaves alone. u itself must shrink as
    // the page widens, so a first label that was not rebuilt would fail here.
    EXPECT_NEAR(uvAfter.x * widthAfter, uvBefore.x * widthBefore, 1e-3f);
}

TEST_F(TextLayoutTest, FontAssetsLoadFromJsonAndRefuseBadOnes) {
    // Must exist before the calls below, to catch what they log.
    LogCapture log;
    EXPECT_TRUE(Resources::Load<FontAsset>("Fonts/DefaultBold"));
    FontAsset::Description d;
    d.faces.push_back({"/nowhere/NoSuchFont.ttf", 0});
    // A face that cannot be found makes Create return null, and the log names the file.
    EXPECT_FALSE(FontAsset::Create(d, "missing"));
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
}

}  // namespace
}  // namespace uitest
