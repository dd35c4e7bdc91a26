// The language picker: the current language's button in the active colour, a tap loading the
// language and closing the picker (the current language too), a second tap before it has gone
// loading nothing more, and a change of language re-rendering the labels of every screen open
// at the time, the settings screen's flag included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsRig.h"
#include "engine/core/World.h"
#include "screens/leaderboard/LeaderboardView.h"
#include "screens/selection/LevelSelectionView.h"
#include "screens/settings/LanguageView.h"
#include "screens/settings/SettingsView.h"
#include "screens/tutorial/TutorialView.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/orvane/OfflineData.h"

namespace settingstest {
namespace {

// Works the picker through its own buttons and compares it with the application's localization,
// using the stored language code as proof that a load took place. Index turns a language code into
// the position shared by the picker's image lists and the language list, and Labels gathers the
// localised texts of the foreground views for a before-and-after comparison. Settle has to follow
// a push or a close before the layer is read; the repeated tap is made ahead of it on purpose,
// while the view can still be called.
class LanguageViewTest : public SettingsRig {
protected:
    void SetUp() override {
        SettingsRig::SetUp();
        app->GenerateLevelList({"demo_song_1"});
    }
    LanguageView* OpenPicker() { return Open<LanguageView>("UI/Views/Language"); }
    // A code missing from the list gives the list's size, one past the last valid index, so
    // callers must pass a code the localization has.
    int Index(const std::string& code) const {
        const auto& list = app->GetLocalization().GetLanguageList();
        return static_cast<int>(std::find(list.begin(), list.end(), code) - list.begin());
    }
    // Every localised label shown on the foreground layer: its text id and what it shows.
    std::vector<std::pair<std::string, std::string>> Labels() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (UIView* view : UIManager::Instance()->GetViews(UILayer::FOREGROUND))
            for (auto* binder : view->gameObject()->GetComponentsInChildren<ContextTextMeshProUGUI>(true)) {
                const std::string& source = binder->sourceText;
                // Keeps only binders whose whole source is one text token. The prefix test comes
                // first, so back() is never reached with an empty source.
                if (source.rfind("[/s.", 0) != 0 || source.back() != ']') continue;
                // The search above takes in inactive children as well, so labels hidden at the
                // moment are dropped here.
                if (!binder->gameObject()->activeInHierarchy()) continue;
                auto* text = binder->gameObject()->GetComponent<engine::Text>();
                // Cuts the four characters of "[/s." and the closing bracket: "[/s.PLAY]" has 9
                // characters, so substr(4, 4) leaves "PLAY".
                if (text) out.emplace_back(source.substr(4, source.size() - 5), text->text());
            }
        return out;
    }
};

TEST_F(LanguageViewTest, TheCurrentLanguagesButtonIsHighlightedAndEveryFlagShown) {
    // Index 2 is not the first entry, so a highlight that simply stayed on button 0 would fail.
    app->LoadLanguage(2);
    LanguageView* v = OpenPicker();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->languageButtonImages.size(), app->GetLocalization().GetLanguageList().size());
    for (size_t i = 0; i < v->languageButtonImages.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->languageButtonImages[i]->color(), i == 2 ? v->activeColor : v->inactiveColor);
        EXPECT_EQ(v->languageImages[i]->sprite(), app->GetLanguageSprite(static_cast<int>(i)));
        EXPECT_NE(v->languageImages[i]->sprite(), nullptr);
    }
}

TEST_F(LanguageViewTest, ATapLoadsTheLanguageOnceAndClosesThePicker) {
    struct Case {
        const char* name;
        int start;
        int tapped;
    };
    for (const Case& c :
         {Case{"another language", 0, Index("DE")}, Case{"the current language", Index("FR"), Index("FR")}}) {
        SCOPED_TRACE(c.name);
        app->LoadLanguage(c.start);
        // Overwritten after the starting load, so a code found later can only come from the tap.
        // In the second case the language index is equal before and after and could not show a
        // load.
        Orvane::OfflineData::SetString(Localization::LANGUAGE_KEY, "");
        LanguageView* v = OpenPicker();
        ASSERT_NE(v, nullptr);
        Press(engine::Ref<engine::Object>(
            v->languageButtonImages[static_cast<size_t>(c.tapped)]->gameObject()));
        EXPECT_EQ(app->GetLanguageIndex(), c.tapped);
        EXPECT_EQ(Orvane::OfflineData::GetString(Localization::LANGUAGE_KEY),
                  app->GetLocalization().GetLanguageList()[static_cast<size_t>(c.tapped)])
            << "the choice is kept, the current language reloaded";
        // A second tap before the picker has gone: no second load, no second close.
        Orvane::OfflineData::SetString(Localization::LANGUAGE_KEY, "");
        // Calls the handler directly and before Settle, while the picker is still there to receive
        // it.
        v->OnButtonClick(c.tapped);
        EXPECT_EQ(Orvane::OfflineData::GetString(Localization::LANGUAGE_KEY), "");
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(UIManager::Instance()->IsLayerEmpty(UILayer::FOREGROUND));
    }
}

TEST_F(LanguageViewTest, AChangeOfLanguageReRendersEveryOpenScreen) {
    game->ShowLevelSelection();
    ASSERT_TRUE(Settle());
    ASSERT_NE(UIManager::Instance()->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND), nullptr);
    UIManager::Instance()->PushView("UI/Views/Leaderboard", UILayer::FOREGROUND, [](UIView* v) {
        if (auto* b = dynamic_cast<LeaderboardView*>(v)) b->Init();
    });
    ASSERT_TRUE(Settle());
    ASSERT_NE(Open<TutorialView>("UI/Views/Tutorial"), nullptr);
    SettingsView* settings = Open<SettingsView>("UI/Views/Settings");
    ASSERT_NE(settings, nullptr);
    Press(settings->languageButton);
    ASSERT_TRUE(Settle());
    LanguageView* picker = UIManager::Instance()->GetActiveView<LanguageView>(UILayer::FOREGROUND);
    ASSERT_NE(picker, nullptr);

    // Taken with all the screens stacked and the picker on top, so it holds the labels of each of
    // them.
    const auto english = Labels();
    ASSERT_GE(english.size(), 15u);
    const int russian = Index("RU");
    Press(engine::Ref<engine::Object>(
        picker->languageButtonImages[static_cast<size_t>(russian)]->gameObject()));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(app->GetLanguageIndex(), russian);

    const auto now = Labels();
    size_t changed = 0;
    for (const auto& [id, shown] : now) {
        EXPECT_EQ(shown, app->GetLocalization().GetLocalizedText(id)) << id;
        // Counts matching pairs rather than ids: an id shown twice before and twice after, with a
        // new text, adds 4.
        for (const auto& [oldId, oldShown] : english)
            if (oldId == id && oldShown != shown) changed++;
    }
    EXPECT_GT(changed, 10u);
    EXPECT_EQ(settings->languageImage->sprite(), app->GetLanguageSprite(russian))
        << "the settings flag follows";
}

}  // namespace
}  // namespace settingstest
