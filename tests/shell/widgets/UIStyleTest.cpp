// The style sheet: the shipped one, lookups of names it lacks, bad sheets, styled elements,
// and the shipped pieces and views built with it.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "shell/ShellWorldTest.h"
#include "shell/views/UIStyle.h"
#include "shell/widgets/StyledElement.h"

namespace {

using engine::LogLevel;

// Checks the style sheet from lookup to use: names are asked for directly, faulty sheets are
// parsed from text, and templates with StyledElement components are instantiated in a test world.
// Log captures stand beside the value checks, because a missing name doesn't stop the caller: it
// gives a stand-out colour, a zero size or a null font, and an error in the log.
class UIStyleTest : public shelltest::WorldTest {};

TEST_F(UIStyleTest, NamesTheSheetLacksAreLoggedOnceAndStandOut) {
    auto style = UIStyle::Get();
    ASSERT_FALSE(style->colors.empty());
    engine::Color background;
    ASSERT_TRUE(engine::Color::TryParseHtml("#0D1322", background));
    EXPECT_EQ(style->GetColor("background"), background);
    EXPECT_TRUE(style->GetFont("logo"));

    engine::LogCapture log;
    EXPECT_EQ(style->GetColor("nope"), UIStyle::MISSING_COLOR);
    EXPECT_EQ(style->GetColor("nope"), UIStyle::MISSING_COLOR);
    EXPECT_EQ(style->GetSize("nope"), 0.0f);
    EXPECT_EQ(style->GetFont("nope"), nullptr);
    // Four failed lookups give three errors: the second colour lookup is silent, while the size
    // and the font called "nope" each count separately from the colour.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "once per name and kind";
}

TEST_F(UIStyleTest, BadSheetsAreRefusedNamingTheEntry) {
    struct Case {
        const char* text;
        const char* named;
    };
    // In turn: a colour that can't be parsed, a size that isn't a number, an unknown section, and
    // a root that isn't an object. Each gives a null sheet, and the log must name both the file
    // and the entry.
    for (const Case& c :
         {Case{R"({"colors": {"a": "red"}})", "colors.a"}, Case{R"({"sizes": {"b": "big"}})", "sizes.b"},
          Case{R"({"colours": {}})", "colours"}, Case{"[1, 2]", "expected a JSON object"}}) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        EXPECT_EQ(UIStyle::FromJson(c.text, "Bad.json"), nullptr);
        EXPECT_TRUE(log.Contains("Bad.json"));
        EXPECT_TRUE(log.Contains(c.named));
    }
}

TEST_F(UIStyleTest, StyledElementsTakeTheSheetsEntries) {
    // The Text has a colour and a size of 10 of its own, so the checks below show that the
    // element's named entries replace them.
    auto t = engine::Template::FromText(R"({"objects": [{"name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "color": "#123456", "fontSize": 10},
        {"type": "StyledElement", "color": "accent", "font": "bold", "fontSize": "title"}]}]})",
                                        "Label.json");
    ASSERT_TRUE(t);
    engine::Object* o = world->Instantiate(*t);
    ASSERT_NE(o, nullptr);
    auto* text = o->GetComponent<engine::Text>();
    auto style = UIStyle::Get();
    EXPECT_EQ(text->color(), style->GetColor("accent"));
    EXPECT_EQ(text->fontSize(), style->GetSize("title"));
    EXPECT_EQ(text->font(), style->GetFont("bold"));
}

TEST_F(UIStyleTest, ShippedPiecesAndViewsUseOnlyNamesTheSheetHas) {
    for (const char* path : {"UI/Pieces/Button", "UI/Pieces/Panel", "UI/Pieces/Tab", "UI/Views/Splash"}) {
        SCOPED_TRACE(path);
        // Opened before the load, so that messages from loading and from instantiating both count,
        // and made anew for each path.
        engine::LogCapture log;
        auto t = engine::Resources::Load<engine::Template>(path);
        ASSERT_TRUE(t);
        engine::Object* o = world->Instantiate(*t);
        ASSERT_NE(o, nullptr);
        // Without this, a template with no styled elements would pass the checks below while
        // proving nothing.
        EXPECT_FALSE(o->GetComponentsInChildren<StyledElement>(true).empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        // Inactive children are included. As a missing name is logged only once, one already
        // reported for an earlier path could leave this log empty, but its colour would still show
        // here.
        for (auto* image : o->GetComponentsInChildren<engine::UIImage>(true))
            EXPECT_NE(image->color(), UIStyle::MISSING_COLOR) << image->gameObject()->Path();
    }
}

}  // namespace
