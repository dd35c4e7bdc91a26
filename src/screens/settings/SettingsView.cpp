/*
 * Runs the settings screen on working copies of the music volume, effects volume and audio offset.
 * OnLoaded reads them from SoundSystem, the controls change them and redraw from them, and OnClose
 * hands them back and saves. Presses on the two sound buttons also feed a cheat code, which Update
 * steps each frame. The other handlers open the language and login views, sign out, or open the
 * community link and a support mail.
 */
#include "screens/settings/SettingsView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/UrlOpener.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/login/LoginView.h"
#include "screens/settings/SupportMail.h"
#include "services/accounts/AccountManager.h"
#include "services/identity/DeviceInfo.h"
#include "services/promo/CrossPromo.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(SettingsView)

using Orvane::Accounts::AccountManager;

namespace {
// Lets callers ignore labels that are not set.
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}
}  // namespace

void SettingsView::Awake() {
    UIView::Awake();
    WireControls();
}

void SettingsView::WireControls() {
    // The sound buttons are held as images, because their colour is changed too; the click is
    // attached through the image's object.
    if (engine::UIImage* i = musicButtonImage.Get())
        screens::OnClick(engine::Ref<engine::Object>(i->gameObject()), this, &SettingsView::OnMusicClick);
    if (engine::UIImage* i = sfxButtonImage.Get())
        screens::OnClick(engine::Ref<engine::Object>(i->gameObject()), this, &SettingsView::OnSFXClick);
    screens::OnClick(signInButton, this, &SettingsView::SignIn);
    screens::OnClick(signOutButton, this, &SettingsView::SignOut);
    screens::OnClick(languageButton, this, &SettingsView::OnLanguageClick);
    screens::OnClick(offsetResetButton, this, &SettingsView::OnAudioOffsetReset);
    screens::OnClick(chatButton, this, &SettingsView::OnChatClick);
    screens::OnClick(supportButton, this, &SettingsView::SendCustomerSupportEmail);
    screens::OnClick(closeButton, this, &SettingsView::OnClose);
    // The listeners hold a handle, so a control that fires after the view has gone reaches
    // nothing.
    engine::Ref<SettingsView> self(this);
    // The value passed in is ignored: the handler reads the slider itself.
    if (engine::Slider* s = musicVolumeSlider.Get())
        s->onValueChanged.Add([self](float) {
            if (SettingsView* v = self.Get()) v->OnMusicVolumeChanged();
        });
    if (engine::Slider* s = sfxVolumeSlider.Get())
        s->onValueChanged.Add([self](float) {
            if (SettingsView* v = self.Get()) v->OnSFXVolumeChanged();
        });
    if (engine::Slider* s = audioOffsetSlider.Get())
        s->onValueChanged.Add([self](float) {
            if (SettingsView* v = self.Get()) v->OnAudioOffsetChanged();
        });
    if (engine::InputField* f = audioOffsetInputField.Get())
        f->onEndEdit.Add([self](const std::string&) {
            if (SettingsView* v = self.Get()) v->OnAudioOffsetInputChanged();
        });
}

void SettingsView::OnLoaded() {
    cheat.Clear();
    // Cleared along with the entry and the label, so Update sees no difference and writes nothing
    // until a symbol comes in.
    shownCheatWord.clear();
    SetText(cheatText, "");
    LoadAudioSettings();
}

void SettingsView::OnShown() {
    UpdateCrossPromoButton();
    UpdateVersionText();
}

void SettingsView::OnActivated() {
    // Asked again at each activation, as the account may have changed while another view was in
    // front.
    UpdateSignInButtons();
    // Back from the language picker: the flag follows the language just chosen.
    UpdateLanguageImage();
}

void SettingsView::OnEnable() { UpdateLanguageImage(); }

void SettingsView::Update() {
    GameApplication* app = GameApplication::Instance();
    const std::string code = app ? app->GetDebugCode() : std::string();
    if (cheat.Step(engine::Time::unscaledDeltaTime(), code)) {
        if (app) app->EnableDebugMode();
        // The remembered word is emptied while the label shows CHEAT_DONE. As long as the entry's
        // own word is empty too, the comparison below finds no change and the message stays.
        shownCheatWord.clear();
        SetText(cheatText, CHEAT_DONE);
        return;
    }
    // The label is written only when the word changes, not on every frame.
    if (cheat.CurrentWord() != shownCheatWord) {
        shownCheatWord = cheat.CurrentWord();
        SetText(cheatText, shownCheatWord);
    }
}

void SettingsView::AddCheatSignal(char symbol) {
    cheat.AddCheatSignal(symbol);
    // A new symbol after a finished code starts a new entry.
    if (engine::Text* t = cheatText.Get(); t && t->text() == CHEAT_DONE) t->SetText("");
}

// ---------------------------------------------------------------- audio

void SettingsView::LoadAudioSettings() {
    // Without a SoundSystem the fields keep the values they had, and the controls show those.
    if (SoundSystem* s = SoundSystem::Instance()) {
        musicVolume = s->GetMusicVolume();
        sfxVolume = s->GetSFXVolume();
        audioOffset = s->GetAudioOffset();
    }
    UpdateMusicControls();
    UpdateSFXControls();
    UpdateOffsetControls();
}

int SettingsView::Percentage(float volume) {
    // 0.294 gives 29 and 1.2 is held at 100. In the default rounding mode halves go to the even
    // number, so 0.125 gives 12.
    return std::clamp(static_cast<int>(std::nearbyint(volume * 100.0f)), 0, 100);
}

std::string SettingsView::OffsetText(float offset) {
    // The whole-number cast keeps decimals out of the text, where to_string of a float would add
    // six: 12.6 becomes "13". It also drops the sign of a negative zero, so -0.4 becomes "0".
    return std::to_string(static_cast<long long>(std::nearbyint(offset)));
}

void SettingsView::UpdateMusicControls() {
    const size_t tint = IsMusicEnabled() ? ACTIVE : DEACTIVE;
    // With a colour list too short for the tint, the button keeps its colour.
    if (engine::UIImage* i = musicButtonImage.Get(); i && tint < soundButtonColors.size())
        i->SetColor(soundButtonColors[tint]);
    SetText(musicVolumeText, std::to_string(Percentage(musicVolume)));
    // Set without notifying, as the slider's listener calls OnMusicVolumeChanged, which comes back
    // to this method.
    if (engine::Slider* s = musicVolumeSlider.Get()) s->SetValueWithoutNotify(musicVolume);
}

void SettingsView::UpdateSFXControls() {
    const size_t tint = IsSFXEnabled() ? ACTIVE : DEACTIVE;
    if (engine::UIImage* i = sfxButtonImage.Get(); i && tint < soundButtonColors.size())
        i->SetColor(soundButtonColors[tint]);
    SetText(sfxVolumeText, std::to_string(Percentage(sfxVolume)));
    if (engine::Slider* s = sfxVolumeSlider.Get()) s->SetValueWithoutNotify(sfxVolume);
}

void SettingsView::UpdateOffsetControls() {
    // Both controls are drawn from audioOffset without notifying, so neither one's listener treats
    // the redraw as an edit by the player.
    if (engine::InputField* f = audioOffsetInputField.Get()) f->SetTextWithoutNotify(OffsetText(audioOffset));
    if (engine::Slider* s = audioOffsetSlider.Get()) s->SetValueWithoutNotify(audioOffset);
}

void SettingsView::OnMusicClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // The music button enters '0' and the effects button '1', so a code is a pattern of presses on
    // the two.
    AddCheatSignal('0');
    // The button knows only silence and full volume: a slider level of 0.4 is not remembered, and
    // two presses end at 1.
    musicVolume = IsMusicEnabled() ? 0.0f : 1.0f;
    UpdateMusicControls();
}

void SettingsView::OnSFXClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    AddCheatSignal('1');
    sfxVolume = IsSFXEnabled() ? 0.0f : 1.0f;
    UpdateSFXControls();
}

void SettingsView::OnMusicVolumeChanged() {
    // If the slider is gone the last volume stays, and the redraw still runs.
    if (engine::Slider* s = musicVolumeSlider.Get()) musicVolume = s->value();
    UpdateMusicControls();
}

void SettingsView::OnSFXVolumeChanged() {
    if (engine::Slider* s = sfxVolumeSlider.Get()) sfxVolume = s->value();
    UpdateSFXControls();
}

void SettingsView::OnAudioOffsetChanged() {
    engine::Slider* s = audioOffsetSlider.Get();
    if (!s) return;
    // Offsets are whole numbers: a slider at 12.6 stores 13 and the field shows "13". The slider
    // itself is not moved, so it does not jump during a drag.
    audioOffset = std::nearbyint(s->value());
    if (engine::InputField* f = audioOffsetInputField.Get()) f->SetTextWithoutNotify(OffsetText(audioOffset));
}

void SettingsView::OnAudioOffsetInputChanged() {
    engine::InputField* f = audioOffsetInputField.Get();
    if (!f) return;
    const std::string& text = f->text();
    long long value = 0;
    // from_chars skips no spaces and takes no plus sign, so "-20" is read but " 5" and "+5" are
    // errors. For "12ms" it succeeds and stops at the m, which is why the end is checked as well.
    // A number too large for long long is also an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        // Rejected text is replaced by the last good offset, so the field never goes on showing a
        // value that is not in use.
        f->SetTextWithoutNotify(OffsetText(audioOffset));
        return;
    }
    // A typed number is held to the slider's range: on a slider from -500 to 500, "9999" becomes
    // 500. Without a slider there is no limit to apply and the number is taken as typed.
    double offset = static_cast<double>(value);
    if (engine::Slider* s = audioOffsetSlider.Get())
        offset = std::clamp(offset, double(s->minValue()), double(s->maxValue()));
    audioOffset = static_cast<float>(std::nearbyint(offset));
    // Rewrites the field as well, so the player sees the limited value instead of the one typed.
    UpdateOffsetControls();
}

void SettingsView::OnAudioOffsetReset() {
    audioOffset = 0;
    UpdateOffsetControls();
}

void SettingsView::OnClose() {
    // A second press while the view is closing neither saves nor plays the sound again.
    if (closing) return;
    closing = true;
    if (SoundSystem* s = SoundSystem::Instance()) {
        s->OnMusicVolumeChange(musicVolume, true);
        s->OnSFXVolumeChange(sfxVolume, true);
        s->OnAudioOffsetChange(audioOffset);
        // Comes after the three changes, so that what is saved includes them.
        s->SaveSettings();
    }
    if (GameApplication* app = GameApplication::Instance()) app->SaveVideoSettings();
    screens::PlaySound(SoundIDs::SFX_BACK);
    UIView::OnClose();
}

// ---------------------------------------------------------------- the rest

void SettingsView::UpdateLanguageImage() {
    engine::UIImage* image = languageImage.Get();
    GameApplication* app = GameApplication::Instance();
    if (!image || !app) return;
    image->SetSprite(app->GetLanguageSprite());
    // The size is taken from the sprite, so it has to follow SetSprite.
    image->SetNativeSize();
}

void SettingsView::OnLanguageClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/Language", UILayer::FOREGROUND);
}

void SettingsView::UpdateSignInButtons() {
    AccountManager* accounts = AccountManager::Instance();
    // Without an account manager the player counts as signed out and sees the sign-in button.
    const bool signedIn = accounts && accounts->HasLoggedIn();
    screens::Show(signOutButton, signedIn);
    screens::Show(signInButton, !signedIn);
}

void SettingsView::SignIn() {
    UIManager* views = UIManager::Instance();
    if (!views) return;
    engine::Ref<SettingsView> self(this);
    views->PushView(LOGIN_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        // PushView hands over a plain UIView, so the type is checked before use; a null or
        // different view, or a settings screen that has gone meanwhile, ends the step here.
        auto* login = dynamic_cast<LoginView*>(view);
        if (!login || !self) return;
        // When login finishes, its view is removed even if this screen no longer exists; only the
        // button update depends on it.
        login->Init([self](LoginView* v) {
            if (UIManager* m = UIManager::Instance()) m->RemoveView(v);
            if (SettingsView* settings = self.Get()) settings->UpdateSignInButtons();
        });
    });
}

void SettingsView::SignOut() {
    if (AccountManager* accounts = AccountManager::Instance()) accounts->Logout();
    UpdateSignInButtons();
}

std::string SettingsView::VersionLine() const {
    // Without build information the line is empty, and so is the version label.
    if (!gameInfo) return {};
    // Version "1.4.0" with build number "27" reads "v1.4.0(27)".
    return "v" + gameInfo->buildVersion + "(" + gameInfo->buildNumber + ")";
}

void SettingsView::UpdateVersionText() { SetText(versionText, VersionLine()); }

void SettingsView::UpdateCrossPromoButton() {
    CrossPromoButton* tile = crossPromoButton.Get();
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    // The tile is left untouched when either it or the promo service is absent.
    if (tile && promo) promo->UpdateButton(*tile, true);
}

void SettingsView::OnChatClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // Only a refused address is logged; any other result passes without a message.
    if (engine::UrlOpener::Open(communityUrl) == engine::UrlOpener::Result::Refused)
        engine::Log::Error("[Settings] the community link is not an address to open");
}

std::string SettingsView::SupportMailAddress() const {
    SupportMail::Facts facts;
    facts.productName = productName;
    // Without build information the mail is still made, with an empty version.
    facts.version = gameInfo ? gameInfo->buildVersion : std::string();
    Orvane::SDK::DeviceInfo* device = Orvane::SDK::DeviceInfo::Instance();
    facts.makerUserId = device->OVUID();
    facts.platform = device->Platform();
    facts.deviceModel = device->DeviceModel();
    facts.os = device->OsVersion();
    return SupportMail::Address(supportEmail, facts);
}

void SettingsView::SendCustomerSupportEmail() {
    // The address is put together at the press, so it carries the facts as they are at that
    // moment.
    if (engine::UrlOpener::Open(SupportMailAddress()) == engine::UrlOpener::Result::Refused)
        engine::Log::Error("[Settings] the support address is not an address to open");
}
