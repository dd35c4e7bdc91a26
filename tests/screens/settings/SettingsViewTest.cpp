// The settings screen: volumes edited but neither heard nor saved until it closes, then in
// the mixer in decibels and in "AUDIO_SETTINGS"; the percentage and tint of a volume; the
// offset's slider and field keeping each other right without echoing; the sign-in buttons;
// the Morse debug code on the sound buttons; the version line; and the support mail and
// community link handed to the address opener as one argument each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SettingsRig.h"
#include "engine/audio/AudioSystem.h"
#include "screens/login/LoginView.h"
#include "screens/settings/SettingsView.h"
#include "screens/settings/SupportMail.h"
#include "services/accounts/AccountManager.h"
#include "shell/orvane/OfflineData.h"
#include "shell/sound/GameAudioSettings.h"

namespace settingstest {
namespace {

using Orvane::Accounts::AccountManager;

// Edits the screen's controls as a player would, then reads the results where they end up: the
// view's own texts, the mixer, the sound system, the stored JSON, the account manager and the
// recorded launches. Open pushes the screen and waits for it, Mixer and Saved read the two places
// a closed screen writes to, and TypeOffset stands for a visit to the offset field. Edits are held
// by the view until OnClose, so the order of edit, close and read matters in these tests. The last
// test needs no screen and checks the mail's text functions alone.
class SettingsViewTest : public SettingsRig {
protected:
    SettingsView* Open() { return SettingsRig::Open<SettingsView>("UI/Views/Settings"); }
    // Starts at 1000 dB, far from any level compared here, so a read that left it untouched fails
    // the comparison as well as the check on the return value.
    static float Mixer(const char* parameter) {
        float db = 1000;
        EXPECT_TRUE(engine::AudioSystem::Instance()->GetFloat(parameter, db));
        return db;
    }
    // Text that does not parse marks the test as failed, yet default settings are returned so that
    // the caller can go on without dereferencing an empty result.
    static GameAudioSettings Saved() {
        auto s = GameAudioSettings::FromJson(Orvane::OfflineData::GetString(SoundSystem::AUDIO_SETTINGS_KEY));
        EXPECT_TRUE(s);
        return s ? *s : GameAudioSettings();
    }
    // Focus, clear, type, leave. The old text is cleared without a notification, so listeners do
    // not hear the clearing, and callers read the field only after it has lost focus.
    void TypeOffset(SettingsView* v, const std::string& text) {
        engine::InputField* f = v->audioOffsetInputField.Get();
        f->ActivateInputField();
        f->SetTextWithoutNotify("");
        f->Type(text);
        f->DeactivateInputField();
    }
};

TEST_F(SettingsViewTest, EditedValuesReachTheMixerAndTheStoreOnlyWhenTheScreenCloses) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    // Kept for comparison, since the mixer must still stand at this level after the slider has
    // moved.
    const float musicBefore = Mixer(SoundSystem::MUSIC_VOLUME);
    v->musicVolumeSlider->SetValue(0.5f);
    v->sfxVolumeSlider->SetValue(0.25f);
    TypeOffset(v, "-40");
    EXPECT_EQ(v->musicVolumeText->text(), "50");
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.75f) << "not heard while the screen is open";
    EXPECT_FLOAT_EQ(Mixer(SoundSystem::MUSIC_VOLUME), musicBefore);
    EXPECT_FALSE(Orvane::OfflineData::ContainsKey(SoundSystem::AUDIO_SETTINGS_KEY));

    Press(v->closeButton);
    // Has to come before Settle, while the closing view can still be called.
    v->OnClose();  // a second close (a double tap) changes nothing more
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UIManager::Instance()->GetActiveView<SettingsView>(UILayer::FOREGROUND), nullptr);
    // The mixer takes decibels, 20 times the base-10 logarithm of the volume: 0.5 gives about
    // -6.02 and 0.25 about -12.04.
    EXPECT_NEAR(Mixer(SoundSystem::MUSIC_VOLUME), 20 * std::log10(0.5f), 1e-3f);
    EXPECT_NEAR(Mixer(SoundSystem::SFX_VOLUME), 20 * std::log10(0.25f), 1e-3f);
    EXPECT_FLOAT_EQ(sound->GetAudioOffset(), -40.0f) << "the offset the song clock takes";
    const GameAudioSettings saved = Saved();
    EXPECT_FLOAT_EQ(saved.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(saved.sfxVolume, 0.25f);
    EXPECT_FLOAT_EQ(saved.audioOffset, -40.0f);

    // Opened again it shows what was kept; closed untouched it writes the same values.
    v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->audioOffsetInputField->text(), "-40");
    EXPECT_FLOAT_EQ(v->audioOffsetSlider->value(), -40.0f);
    EXPECT_EQ(v->sfxVolumeText->text(), "25");
    // Replaces the saved JSON with an object without fields, so the values read below must have
    // been written by this second close.
    Orvane::OfflineData::SetString(SoundSystem::AUDIO_SETTINGS_KEY, "{}");
    v->OnClose();
    ASSERT_TRUE(Settle());
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(Saved().audioOffset, -40.0f);
}

TEST_F(SettingsViewTest, VolumesShowAsWholePercentagesAndTheMuteButtonsToggle) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    struct Case {
        float volume;
        const char* text;
        bool muted;
    };
    // The first two volumes lie on either side of the mute limit: both show "0", but only 0.0005
    // counts as muted. 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go
    // to 12 and 38.
    for (const Case& c : {Case{0.0005f, "0", true}, Case{0.0011f, "0", false}, Case{0.125f, "12", false},
                          Case{0.375f, "38", false}, Case{1.0f, "100", false}}) {
        SCOPED_TRACE(c.volume);
        v->musicVolumeSlider->SetValue(c.volume);
        EXPECT_EQ(v->musicVolumeText->text(), c.text) << "halves go to the even neighbour";
        EXPECT_EQ(v->IsMusicEnabled(), !c.muted);
        // Colour 0 is the tint of a heard volume, colour 1 that of a muted one.
        EXPECT_EQ(v->musicButtonImage->color(), v->soundButtonColors[c.muted ? 1 : 0]);
    }
    // A muted volume is raised to full by its button, a heard one muted.
    v->musicVolumeSlider->SetValue(0.0005f);
    Press(engine::Ref<engine::Object>(v->musicButtonImage->gameObject()));
    EXPECT_FLOAT_EQ(v->GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(v->musicVolumeSlider->value(), 1.0f);
    EXPECT_EQ(v->musicVolumeText->text(), "100");
    // The effects slider has not been touched, so this relies on its starting volume being above
    // the mute limit.
    Press(engine::Ref<engine::Object>(v->sfxButtonImage->gameObject()));
    EXPECT_FLOAT_EQ(v->GetSFXVolume(), 0.0f);
    EXPECT_EQ(v->sfxVolumeText->text(), "0");
    EXPECT_EQ(v->sfxButtonImage->color(), v->soundButtonColors[1]);
}

TEST_F(SettingsViewTest, TheOffsetFieldAndSliderSetEachOtherWithoutEchoing) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    int sliderHeard = 0, fieldHeard = 0;
    // Added after the screen has opened, so setting the initial values is not counted.
    v->audioOffsetSlider->onValueChanged.Add([&](float) { sliderHeard++; });
    v->audioOffsetInputField->onValueChanged.Add([&](const std::string&) { fieldHeard++; });
    // The limits are read from the slider, so the out-of-range rows follow the template's range.
    // The other rows still need a range that holds 25, 7 and -12.
    const float max = v->audioOffsetSlider->maxValue(), min = v->audioOffsetSlider->minValue();
    ASSERT_GT(max, 0.0f);
    struct Case {
        const char* typed;
        float offset;
        const char* shown;
    };
    // The rows build on each other: a lone "-" holds no number and leaves the 25 of the first row
    // standing. 99999 and -99999 stop at the slider's ends, where a null text means the expected
    // one is worked out from the limit, and "007" is rewritten as "7".
    for (const Case& c : {Case{"25", 25, "25"}, Case{"-", 25, "25"}, Case{"", 25, "25"},
                          Case{"99999", max, nullptr}, Case{"-99999", min, nullptr}, Case{"007", 7, "7"}}) {
        SCOPED_TRACE(c.typed);
        TypeOffset(v, c.typed);
        EXPECT_FLOAT_EQ(v->GetAudioOffset(), c.offset);
        EXPECT_FLOAT_EQ(v->audioOffsetSlider->value(), c.offset);
        EXPECT_EQ(v->audioOffsetInputField->text(), c.shown ? c.shown : SettingsView::OffsetText(c.offset));
    }
    EXPECT_EQ(sliderHeard, 0) << "the field sets the slider without a notification";
    // Typing does notify the field's listeners, so the slider's silence is measured from this
    // count and not from 0.
    const int typedNotifications = fieldHeard;
    v->audioOffsetSlider->SetValue(-12);
    EXPECT_EQ(v->audioOffsetInputField->text(), "-12");
    EXPECT_FLOAT_EQ(v->GetAudioOffset(), -12.0f);
    EXPECT_EQ(fieldHeard, typedNotifications) << "the slider sets the field without a notification";
    Press(v->offsetResetButton);
    EXPECT_FLOAT_EQ(v->GetAudioOffset(), 0.0f);
    EXPECT_EQ(v->audioOffsetInputField->text(), "0");
    EXPECT_FLOAT_EQ(v->audioOffsetSlider->value(), 0.0f);
}

TEST_F(SettingsViewTest, SignInButtonsFollowTheAccountAndSignOutSignsOut) {
    AccountManager* accounts = AccountManager::Instance();
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->signInButton->activeSelf());
    EXPECT_FALSE(v->signOutButton->activeSelf());
    v->OnClose();
    ASSERT_TRUE(Settle());

    // Set while the screen is closed, so the buttons below show what the next opening reads from
    // the account.
    accounts->SetSignInState(AccountManager::SignInState::GOOGLE);
    v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->signInButton->activeSelf());
    EXPECT_TRUE(v->signOutButton->activeSelf());
    Press(v->signOutButton);
    // Read straight after the press, with no Settle: signing out and swapping the buttons both
    // happen within the click.
    EXPECT_FALSE(accounts->HasLoggedIn());
    EXPECT_TRUE(v->signInButton->activeSelf());
    EXPECT_FALSE(v->signOutButton->activeSelf());
}

TEST_F(SettingsViewTest, SigningInOpensTheLoginScreenWhoseEndClosesItAndFlipsTheButtons) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    Press(v->signInButton);
    ASSERT_TRUE(Settle());
    auto* login = UIManager::Instance()->GetActiveView<LoginView>(UILayer::FOREGROUND);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetTemplatePath(), SettingsView::LOGIN_VIEW);
    // The end as a sign-in that succeeded leaves it.
    AccountManager::Instance()->SetSignInState(AccountManager::SignInState::GOOGLE);
    ASSERT_TRUE(login->endCallback);
    // Called by hand in place of a real sign-in; the state is set first because the callback's
    // refresh of the buttons reads it.
    login->endCallback(login);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UIManager::Instance()->GetActiveView<LoginView>(UILayer::FOREGROUND), nullptr);
    // The same pointer as before, so the settings screen stayed open beneath the login screen and
    // was not built anew.
    EXPECT_EQ(UIManager::Instance()->GetActiveView<SettingsView>(UILayer::FOREGROUND), v);
    EXPECT_TRUE(v->signOutButton->activeSelf());
    EXPECT_FALSE(v->signInButton->activeSelf());
}

TEST_F(SettingsViewTest, TheDebugCodeTappedOnTheSoundButtonsSwitchesTheDebugModeOn) {
    app->SetDebugCode("et");  // "e" a dot, "t" a dash
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    // The music button enters a dot and the effects button a dash.
    auto music = engine::Ref<engine::Object>(v->musicButtonImage->gameObject());
    auto sfx = engine::Ref<engine::Object>(v->sfxButtonImage->gameObject());
    Press(music);
    // Waiting for the letter before tapping again keeps the taps apart: in Morse two dots within
    // one letter are "i", not a second "e".
    ASSERT_TRUE(RunUntil([&] { return v->cheatText->text() == "e"; })) << "each letter shows the word so far";
    // A wrong second letter drops the entry.
    Press(music);
    ASSERT_TRUE(RunUntil([&] { return v->cheatText->text().empty(); }));
    EXPECT_FALSE(app->IsDebugMode());
    // The dropped entry leaves nothing to build on, so the code is entered again from its first
    // letter.
    Press(music);
    ASSERT_TRUE(RunUntil([&] { return v->cheatText->text() == "e"; }));
    Press(sfx);
    ASSERT_TRUE(RunUntil([&] { return v->cheatText->text() == SettingsView::CHEAT_DONE; }));
    EXPECT_TRUE(app->IsDebugMode());
}

TEST_F(SettingsViewTest, TheVersionLineNamesTheBuild) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->gameInfo);
    // A version "1.2" with build number "34" would read "v1.2(34)".
    EXPECT_EQ(v->versionText->text(), "v" + v->gameInfo->buildVersion + "(" + v->gameInfo->buildNumber + ")");
}

TEST_F(SettingsViewTest, TheSupportMailAndCommunityLinkGoToTheOpenerAsOneArgumentEach) {
    SettingsView* v = Open();
    ASSERT_NE(v, nullptr);
    // A name with a space in it, so that the subject has something to escape.
    v->productName = "Drive Game";
    Press(v->supportButton);
    Press(v->chatButton);
    ASSERT_EQ(launched.size(), 2u);
    // The program and one address: the spaces and ampersands of a mail must not split it into
    // further arguments.
    ASSERT_EQ(launched[0].size(), 2u);
    const std::string& mail = launched[0][1];
    EXPECT_EQ(launched[0][0], engine::UrlOpener::kProgram);
    // rfind with position 0 tries the start of the string only, so this is a "begins with" check
    // that leaves the rest of the body open.
    EXPECT_EQ(mail.rfind("mailto:" + v->supportEmail +
                             "?subject=%5BOrvane%20Customer%20Support%5D%20Drive%20Game&body=",
                         0),
              0u)
        << mail;
    // A mailto address does not read a plus as a space, so spaces must be %20. The search covers
    // the whole address, so supportEmail itself must not contain a plus either.
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_EQ(mail.find(' '), std::string::npos);
    EXPECT_NE(mail.find("Diagnostic%20information%0D%0AVersion%3A%20"), std::string::npos);
    EXPECT_EQ(launched[1], (std::vector<std::string>{engine::UrlOpener::kProgram, v->communityUrl}));

    // A link that is no address is refused, not launched.
    v->communityUrl = "file:///etc/passwd";
    Press(v->chatButton);
    EXPECT_EQ(launched.size(), 2u);
}

TEST(SupportMailTest, EscapingKeepsOnlyUnreservedCharactersAndSpacesAreNotPlus) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The plus of "1+1" is escaped too, as %2B. Escaping goes byte by byte: "é" is two bytes in
    // UTF-8 and becomes two escapes.
    for (const Case& c :
         {Case{"a b", "a%20b"}, Case{"1+1", "1%2B1"}, Case{"x&y=z?", "x%26y%3Dz%3F"},
          Case{"line\r\n", "line%0D%0A"}, Case{"Az09-_.~", "Az09-_.~"}, Case{"é", "%C3%A9"}}) {
        EXPECT_EQ(SupportMail::Escape(c.text), c.escaped) << c.text;
    }
    // Filled by position, so the order of the fields in Facts matters here. The first value, "P",
    // has no line of its own in the body.
    SupportMail::Facts f{"P", "1.2", "ov-7", "Android", "Phone", "OS 1"};
    EXPECT_EQ(
        SupportMail::Body(f),
        "Diagnostic information\r\nVersion: 1.2\r\nOrvane ID: ov-7\r\nPlatform: Android\r\nDevice Model: "
        "Phone\r\nOperation System: OS 1\r\n\r\nIssue\r\nProvide a detailed description of the "
        "issue\r\n\r\n");
}

}  // namespace
}  // namespace settingstest
