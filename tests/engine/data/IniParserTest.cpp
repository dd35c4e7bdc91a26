/*
 * Feeds short texts to IniParser and checks the sections, entries and line numbers it returns. The
 * three markers given to the constructor decide what is a comment and what opens a section.
 * Entries before the first section go to global, and lines that fit nothing are listed by number
 * in skippedLines instead of stopping the parse.
 */
#include <gtest/gtest.h>

#include "engine/data/IniParser.h"

namespace engine {
namespace {

// Keeps file order and repeats, so comparing the result also shows doubled or reordered entries.
std::vector<std::string> Keys(const IniData::Section& s) {
    std::vector<std::string> keys;
    for (const auto& e : s.entries) keys.push_back(e.key);
    return keys;
}

// A catalogue text in the archive's dialect, with what real files carry: a byte-order
// mark, Windows line ends, comments, "#" inside values, "=" inside values, padding.
TEST(IniParser, ReadsTheCatalogueDialect) {
    const std::string text =
        "\xEF\xBB\xBF# songs\r\n"
        "version = 3\r\n"
        "\r\n"
        "{ intro }\r\n"
        "id=1\r\n"
        "  defaultColor = #FF8000  \r\n"
        "title=<color=#FFFFFF>Intro</color> # not a comment\r\n"
        "price=coin|150\r\n"
        "query=a=b\r\n"
        "empty=\r\n"
        "  # indented comment\r\n"
        "{drive}\n"
        "id=2\n";
    IniData d = IniParser("#", "{", "}").Parse(text);

    EXPECT_EQ(Keys(d.global), std::vector<std::string>{"version"});
    EXPECT_EQ(*d.global.Get("version"), "3");
    ASSERT_EQ(d.sections.size(), 2u);
    const IniData::Section& intro = d.sections[0];
    EXPECT_EQ(intro.name, "intro");
    // Lines count from 1, comments and blank ones included: the comment, version, the blank line,
    // then this header.
    EXPECT_EQ(intro.line, 4);
    EXPECT_EQ(Keys(intro),
              (std::vector<std::string>{"id", "defaultColor", "title", "price", "query", "empty"}));
    EXPECT_EQ(*intro.Get("defaultColor"), "#FF8000");
    // A "#" starts a comment only as the first thing on a line, after any indent; later on it
    // belongs to the value.
    EXPECT_EQ(*intro.Get("title"), "<color=#FFFFFF>Intro</color> # not a comment");
    EXPECT_EQ(*intro.Get("price"), "coin|150");
    // The first "=" splits the line and later ones stay in the value.
    EXPECT_EQ(*intro.Get("query"), "a=b");
    EXPECT_EQ(*intro.Get("empty"), "");
    // A missing key gives a null pointer, while a key with nothing after "=" gives an empty
    // string, so callers can tell them apart.
    EXPECT_EQ(intro.Get("missing"), nullptr);
    EXPECT_EQ(d.sections[1].name, "drive");
    EXPECT_EQ(*d.sections[1].Get("id"), "2");
    EXPECT_EQ(d.sections[1].entries[0].line, 13);
    EXPECT_TRUE(d.skippedLines.empty());
}

// Repeats are all kept so that callers can refuse or order them; Get takes the last.
TEST(IniParser, KeepsRepeatedKeysAndSectionsInFileOrder) {
    IniData d = IniParser("#", "{", "}").Parse("TIP=one\nTIP=two\n{a}\nx=1\n{a}\nx=2\nx=3\n");
    EXPECT_EQ(Keys(d.global), (std::vector<std::string>{"TIP", "TIP"}));
    EXPECT_EQ(*d.global.Get("TIP"), "two");
    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_EQ(d.sections[0].name, "a");
    EXPECT_EQ(d.sections[1].name, "a");
    // Sections of the same name are not merged, so the first keeps its own x.
    EXPECT_EQ(*d.sections[0].Get("x"), "1");
    EXPECT_EQ(*d.sections[1].Get("x"), "3");
}

TEST(IniParser, SkipsLinesThatAreNoEntryAndSaysWhich) {
    IniData d = IniParser("#", "{", "}").Parse("a=1\njust text\n= no key\n{unclosed\nb=2\r\rc=3");
    EXPECT_EQ(d.skippedLines, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Keys(d.global), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.global.entries[2].line, 7);  // a lone "\r" ends a line too
}

TEST(IniParser, MarkersAreConfigurable) {
    struct Case {
        const char* name;
        IniParser parser;
        const char* text;
        std::vector<std::string> sections;
        std::vector<std::string> globalKeys;
    };
    // An empty marker turns its feature off; taken as a prefix it would match every line. "/x" is
    // a key because one slash is not the whole marker, and "{ }" still opens a section, which is
    // why k is not global there.
    std::vector<Case> cases = {
        {"brackets and semicolons",
         IniParser(";", "[", "]"),
         "; c\n[General]\nk=v\n# kept=1\n",
         {"General"},
         {}},
        {"multi-character markers", IniParser("//", "<<", ">>"), "// c\n/x=1\n<<s>>\nk=v\n", {"s"}, {"/x"}},
        {"no comments", IniParser("", "{", "}"), "#k=v\n", {}, {"#k"}},
        {"no sections", IniParser("#", "", ""), "{s}=1\nk=v\n", {}, {"{s}", "k"}},
        {"empty section name", IniParser("#", "{", "}"), "{ }\nk=v\n", {""}, {}},
    };
    for (const Case& c : cases) {
        IniData d = c.parser.Parse(c.text);
        std::vector<std::string> names;
        for (const auto& s : d.sections) names.push_back(s.name);
        EXPECT_EQ(names, c.sections) << c.name;
        EXPECT_EQ(Keys(d.global), c.globalKeys) << c.name;
    }
}

}  // namespace
}  // namespace engine
