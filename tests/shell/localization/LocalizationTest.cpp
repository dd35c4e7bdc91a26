// Languages over the shipped content: the list, the start language, switching (with
// bound texts following inside the switch), the text preprocessing, random text ids
// and the device-language mapping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "shell/binding/ContextTextMeshProFont.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/localization/Localization.h"
#include "shell/orvane/OfflineData.h"
#include "support/TempDataFolder.h"

using engine::LogCapture;

namespace {

// Sets (or unsets) an environment variable for one scope.
class EnvVar {
public:
    // Keeps the pointer to the name and not a copy, so the name must outlive the object; the tests
    // pass string literals.
    EnvVar(const char* name, const char* value) : name_(name) {
        // An unset variable leaves old_ without a value, while one set to an empty string is
        // stored as such, so the destructor can bring back either state. The copy is made before
        // setenv can invalidate the pointer.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test a temporary data folder and emptied contexts. Context::Root and Context::Scratch
// are static and outlive the fixture, so they are cleared both before and after a test.
class LocalizationTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        data_.emplace("localization-test");
        ASSERT_FALSE(data_->path().empty());
        Context::Init();
        Clear();
    }
    void TearDown() override {
        Clear();
        data_.reset();
        UITest::TearDown();
    }
    // Empties both contexts key by key. The root's own "scratch" entry stays in place, and the
    // scratch data is cleared through Context::Scratch instead.
    static void Clear() {
        for (const std::string& key : Context::Root->Keys())
            if (key != "scratch") Context::Root->ClearData(key);
        for (const std::string& key : Context::Scratch->Keys()) Context::Scratch->ClearData(key);
    }
    // Reads a text from where a language load puts it, under "/s." and its id. The string starts
    // out empty, so a check for non-empty text also catches an id that was not stored.
    static std::string S(const std::string& id) {
        std::string v;
        Context::Root->TryGetValue("/s." + id, v);
        return v;
    }
    // Optional so that the folder is made after the base SetUp and removed before the base
    // TearDown, rather than with the fixture object.
    std::optional<testsupport::TempDataFolder> data_;
    Localization l;
};

TEST_F(LocalizationTest, EveryListedLanguageHasItsAssetFlagAndEveryEnglishId) {
    // LC_ALL fixes the start language, so the result does not depend on the locale of the machine
    // running the test.
    EnvVar lcAll("LC_ALL", "en_US.UTF-8");
    LogCapture log;
    l.InitContext();
    const auto& list = l.GetLanguageList();
    for (const char* code : {"EN", "VI", "RU", "JP", "KO", "SC", "FR", "DE", "ES", "PT"})
        EXPECT_NE(std::find(list.begin(), list.end(), code), list.end()) << code;
    ASSERT_EQ(l.GetLanguageName(), "EN");
    // A copy of the English ids, taken before the loop changes the language, is the measure for
    // the other languages.
    const std::vector<std::string> english = l.TextIds();
    for (const char* id : {"DIFFICULTY_EASY", "DIFFICULTY_NORMAL", "DIFFICULTY_HARD", "DIFFICULTY_INSANE",
                           "DIFFICULTY_EXPERT", "DIFFICULTY_EXPERT_PLUS", "BEST_SCORE"})
        EXPECT_NE(std::find(english.begin(), english.end(), id), english.end()) << id;
    for (int i = 0; i < static_cast<int>(list.size()); i++) {
        SCOPED_TRACE(list[static_cast<size_t>(i)]);
        l.LoadLanguage(i);
        EXPECT_EQ(l.GetLanguageIndex(), i);
        EXPECT_TRUE(l.GetFont());
        EXPECT_TRUE(l.GetFontMaterial("outline"));
        EXPECT_EQ(l.GetFontMaterial("nothing"), nullptr);
        EXPECT_TRUE(l.GetLanguageSprite());
        EXPECT_EQ(l.TextIds(), english);  // translated completely, in the same order
        for (const std::string& id : english) EXPECT_FALSE(S(id).empty()) << id;
        std::string lang;
        Context::Root->TryGetValue("/lang", lang);
        EXPECT_EQ(lang, list[static_cast<size_t>(i)]);
        // Loading a language also saves its code, under the key that the start language is later
        // read from.
        EXPECT_EQ(engine::Preferences::Shared().GetString("LANGUAGE", ""), lang);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A saved code wins if it is still listed. Otherwise the first of LC_ALL, LC_MESSAGES and LANG
// that is neither unset nor empty decides, and a locale without a matching language gives EN. In
// the third row both LC variables are empty, so LANG with zh_TW leads to SC. In the last row XX is
// not listed, so fr_FR leads to FR.
TEST_F(LocalizationTest, TheStartLanguage) {
    struct Case {
        const char* saved;  // nullptr: nothing saved
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
        // False in all rows: even the saved code XX is passed over without a "not found" line,
        // unlike an explicit LoadLanguage with that code.
        bool notFoundLine;
    };
    const Case cases[] = {
        {nullptr, "ru_RU.UTF-8", "ja_JP", "de_DE", "RU", false},
        {nullptr, nullptr, "ja_JP.UTF-8", "de_DE", "JP", false},
        {nullptr, "", "", "zh_TW.UTF-8", "SC", false},  // traditional Chinese starts in SC
        {nullptr, nullptr, nullptr, "vi_VN", "VI", false},
        {nullptr, nullptr, nullptr, "C", "EN", false},
        {nullptr, nullptr, nullptr, nullptr, "EN", false},
        {"KO", nullptr, nullptr, "fr_FR", "KO", false},
        {"XX", nullptr, nullptr, "fr_FR", "FR", false},  // a saved code no longer listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Clear();
        if (c.saved) Orvane::OfflineData::SetString("LANGUAGE", c.saved);
        // A null pointer unsets the variable, so the locale of the machine cannot leak into a row.
        // All three get their old values back at the end of the iteration.
        EnvVar a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), g("LANG", c.lang);
        LogCapture log;
        Localization fresh;
        fresh.InitContext();
        EXPECT_EQ(fresh.GetLanguageName(), c.expected);
        EXPECT_EQ(log.Contains("not found"), c.notFoundLine);
        // A saved code outranks the locale, so one left behind by this row could decide the next.
        engine::Preferences::Shared().DeleteKey("LANGUAGE");
    }
}

// The device language is Korean here, so ending in EN shows that the fallback is the first
// language of the list and not that of the device.
TEST_F(LocalizationTest, UnknownLanguagesAndIndicesTakeTheFirst) {
    EnvVar lcAll("LC_ALL", "ko_KR.UTF-8");
    l.InitContext();
    ASSERT_EQ(l.GetLanguageName(), "KO");
    struct Case {
        int index;
        const char* code;
        const char* line;
    };
    for (const Case& c :
         {Case{99, nullptr, "Language index 99 not found"}, Case{-1, nullptr, "Language index -1"},
          Case{0, "XX", "[Localization]Language XX not found"}}) {
        // Moves away from index 0 first; otherwise a call that did nothing would pass the checks
        // below. The log capture starts after this load, so the line it finds belongs to the call
        // being tested.
        l.LoadLanguage(3);
        LogCapture log;
        if (c.code)
            l.LoadLanguage(std::string(c.code));
        else
            l.LoadLanguage(c.index);
        EXPECT_EQ(l.GetLanguageIndex(), 0);
        EXPECT_EQ(l.GetLanguageName(), "EN");
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // Asking for the name or sprite of an index outside the list does not fall back to the first
    // language: it gives an empty string or null.
    EXPECT_EQ(l.GetLanguageName(99), "");
    EXPECT_EQ(l.GetLanguageSprite(99), nullptr);
}

// No frame runs between a switch and the checks, so a text with dynamicBind must be rewritten
// during LoadLanguage itself. One without it keeps its old words until RecreateBinds reads the
// context again.
TEST_F(LocalizationTest, ASwitchRewritesTheTextsAndBoundTextsFollowInsideIt) {
    EnvVar lcAll("LC_ALL", "en_GB.UTF-8");
    l.InitContext();
    engine::Object* canvas = MakeCanvas();
    // Builds a label whose binder is given a template. The test does not set the binder's text
    // pointer: the binder finds the Text component on its own object.
    auto label = [&](const std::string& tmpl, bool dynamic) {
        engine::Object* o = MakeRect(canvas, "Label", {0, 0}, {100, 20})->gameObject();
        o->AddComponent<engine::Text>();
        auto* b = o->AddComponent<ContextTextMeshProUGUI>();
        b->dynamicBind = dynamic;
        b->SetText(tmpl);
        return b;
    };
    auto* easy = label("[/s.DIFFICULTY_EASY]", true);
    auto* hard = label("[/s.DIFFICULTY_HARD]", false);
    engine::Object* fo = MakeRect(canvas, "FontLabel", {0, 0}, {100, 20})->gameObject();
    auto* fontText = fo->AddComponent<engine::Text>();
    auto* font = fo->AddComponent<ContextTextMeshProFont>();
    font->dynamicBind = true;
    font->materialName = "outline";
    Tick();
    EXPECT_EQ(easy->text->text(), "Easy");
    EXPECT_EQ(hard->text->text(), "Hard");

    // The font binder reads the application object's language; without one it keeps
    // its font, so this checks only the texts.
    l.LoadLanguage("RU");
    EXPECT_EQ(easy->text->text(), "Легко");
    EXPECT_EQ(hard->text->text(), "Hard");  // one-shot: until refreshed
    hard->RecreateBinds();
    EXPECT_EQ(hard->text->text(), "Сложно");
    l.LoadLanguage("JP");
    EXPECT_EQ(easy->text->text(), "かんたん");
    (void)fontText;
}

// A switch overwrites the ids that the new language has and does not clear the others first. PLAY
// therefore turns German, while the id added by hand keeps its text.
TEST_F(LocalizationTest, IdsTheNewLanguageLacksKeepTheirTexts) {
    EnvVar lcAll("LC_ALL", "en_US");
    l.InitContext();
    Context::Root->SetData("/s.ONLY_OLD", "old text");
    l.LoadLanguage("DE");
    EXPECT_EQ(S("ONLY_OLD"), "old text");
    EXPECT_EQ(S("PLAY"), "Spielen");
}

TEST_F(LocalizationTest, TextsAreExpandedAndBrokenAtBackslashN) {
    EnvVar lcAll("LC_ALL", "en_US");
    l.InitContext();
    // The score is set after the language was loaded and still shows up in the result, so the
    // stored text keeps its placeholder and is expanded when Process runs. The number gets a
    // thousands separator.
    Context::Scratch->SetData("score", 4321);
    std::string best;
    Context::Root->TryGetValue("/s.BEST_SCORE", best);
    EXPECT_EQ(Context::Scratch->Process(best), "Best: 4,321");
    EXPECT_NE(l.GetLocalizedText("TIP_1").find('\n'), std::string::npos);
    // In C++ source this is a backslash followed by the letter n, the two characters that the
    // preprocessing turns into a line break.
    EXPECT_EQ(l.GetLocalizedText("TIP_1").find("\\n"), std::string::npos);
    EXPECT_EQ(l.GetLocalizedText("NO_SUCH_ID"), "");
    struct Case {
        const char* in;
        const char* out;
    };
    // A backslash counts only together with an n right after it. One at the end of the text stays,
    // and a doubled backslash is not an escape: of two backslashes and an n, the first stays and
    // the other two characters become the line break.
    for (const Case& c : {Case{"a\\nb", "a\nb"}, Case{"\\n\\n", "\n\n"}, Case{"a\\", "a\\"},
                          Case{"\\\\n", "\\\n"}, Case{"plain", "plain"}})
        EXPECT_EQ(Localization::LocalizedTextPreprocess(c.in), c.out) << c.in;
}

// Both ends can be drawn, and their order does not matter. With three ids and equal chances, 200
// draws would miss one of them with a probability far below one in a billion, so comparing the
// whole set is dependable.
TEST_F(LocalizationTest, RandomTextIds) {
    EnvVar lcAll("LC_ALL", "en_US");
    l.InitContext();
    std::set<std::string> seen, reversed;
    for (int i = 0; i < 200; i++) {
        seen.insert(l.GetRandomTextId("TIP_1", "TIP_3"));
        reversed.insert(l.GetRandomTextId("TIP_3", "TIP_1"));
        EXPECT_EQ(l.GetRandomTextId("TIP_2", "TIP_2"), "TIP_2");
    }
    const std::set<std::string> tips{"TIP_1", "TIP_2", "TIP_3"};
    EXPECT_EQ(seen, tips);
    EXPECT_EQ(reversed, tips);
    // An id the language lacks gives the start id.
    EXPECT_EQ(l.GetRandomTextId("TIP_1", "NOT_THERE"), "TIP_1");
    // The start id comes back unchanged even when the language lacks that very id, so a caller can
    // get an id without a text.
    EXPECT_EQ(l.GetRandomTextId("NOT_THERE", "TIP_3"), "NOT_THERE");
}

// The language part alone decides, in either case; country, encoding and modifier are dropped. So
// de_AT@euro is cut to de and gives DE, and RU_ru gives RU. Codes need not equal the locale's
// letters: ja becomes JP and zh becomes SC. A language not covered, such as it_IT, gives EN, as
// does an empty locale.
TEST(LocalizationLocaleTest, DeviceLanguageCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {{"zh_CN.UTF-8", "SC"}, {"zh_TW", "SC"}, {"zh", "SC"},    {"fr_CA.UTF-8", "FR"},
                          {"de_AT@euro", "DE"},  {"ja_JP", "JP"}, {"ko_KR", "KO"}, {"pt_BR", "PT"},
                          {"ru_RU", "RU"},       {"es_MX", "ES"}, {"vi_VN", "VI"}, {"it_IT", "EN"},
                          {"C", "EN"},           {"POSIX", "EN"}, {"", "EN"},      {"RU_ru", "RU"}};
    for (const Case& c : cases) EXPECT_EQ(Localization::LanguageCodeOfLocale(c.locale), c.code) << c.locale;
}

}  // namespace
