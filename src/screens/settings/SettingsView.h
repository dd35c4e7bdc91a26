#pragma once
// The settings screen ("UI/Views/Settings", from the level selection, pause and win screens):
// music and effect volumes (a mute button and a slider each, the volume shown as a whole
// percentage), the player's audio offset in milliseconds (a whole-number slider and a field
// that set each other without notifying, so neither echoes back), the language (its flag;
// the picker "UI/Views/Language"), sign-in and sign-out, the version line, the community link
// and the support e-mail (opened by the platform's address opener), a cross-promotion tile,
// and entry of the Morse debug code on the music (dot) and effect (dash) buttons.
//
// Nothing is heard or saved while the screen is open: closing it hands the volumes and the
// offset to the sound system, which applies them to the mixer in decibels and saves them
// ("AUDIO_SETTINGS"), and saves the video settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/widgets/CrossPromoButton.h"
#include "shell/cheats/MorseCodeEntry.h"
#include "shell/orvane/GameInfo.h"
#include "shell/views/UIView.h"

class SettingsView : public UIView {
    DG_COMPONENT("SettingsView")
public:
    static constexpr int ACTIVE = 0;
    static constexpr int DEACTIVE = 1;
    // A volume at or below this is muted.
    static constexpr float MUTED_VOLUME = 0.001f;
    static constexpr const char* CHEAT_DONE = "DONE!";
    static constexpr const char* LOGIN_VIEW = "UI/Views/Login2";

    engine::Ref<engine::UIImage> musicButtonImage;
    engine::Ref<engine::UIImage> sfxButtonImage;
    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Slider> sfxVolumeSlider;
    engine::Ref<engine::Slider> audioOffsetSlider;
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Text> sfxVolumeText;
    engine::Ref<engine::InputField> audioOffsetInputField;
    engine::Ref<engine::UIImage> languageImage;
    engine::Ref<CrossPromoButton> crossPromoButton;
    std::vector<engine::Color> soundButtonColors;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Text> cheatText;
    std::shared_ptr<Orvane::GameInfo> gameInfo;
    engine::Ref<engine::Object> signInButton;
    engine::Ref<engine::Object> signOutButton;
    engine::Ref<engine::Object> languageButton;
    engine::Ref<engine::Object> offsetResetButton;
    engine::Ref<engine::Object> chatButton;
    engine::Ref<engine::Object> supportButton;
    engine::Ref<engine::Object> closeButton;
    // Settings of the build.
    std::string communityUrl;
    std::string supportEmail;
    std::string productName;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("musicButtonImage", musicButtonImage);
        v("sfxButtonImage", sfxButtonImage);
        v("musicVolumeSlider", musicVolumeSlider);
        v("sfxVolumeSlider", sfxVolumeSlider);
        v("audioOffsetSlider", audioOffsetSlider);
        v("musicVolumeText", musicVolumeText);
        v("sfxVolumeText", sfxVolumeText);
        v("audioOffsetInputField", audioOffsetInputField);
        v("languageImage", languageImage);
        v("crossPromoButton", crossPromoButton);
        v("soundButtonColors", soundButtonColors);
        v("versionText", versionText);
        v("cheatText", cheatText);
        v("gameInfo", gameInfo);
        v("signInButton", signInButton);
        v("signOutButton", signOutButton);
        v("languageButton", languageButton);
        v("offsetResetButton", offsetResetButton);
        v("chatButton", chatButton);
        v("supportButton", supportButton);
        v("closeButton", closeButton);
        v("communityUrl", communityUrl);
        v("supportEmail", supportEmail);
        v("productName", productName);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnLoaded() override;
    void OnShown() override;
    void OnActivated() override;
    void OnClose() override;

    void LoadAudioSettings();
    void LoadVideoSettings() {}
    void OnMusicClick();
    void OnSFXClick();
    void OnMusicVolumeChanged();
    void OnSFXVolumeChanged();
    void OnAudioOffsetChanged();
    void OnAudioOffsetInputChanged();
    void OnAudioOffsetReset();
    void OnLanguageClick();
    // The sign-in screen; when it ends it is closed and the sign-in buttons follow.
    void SignIn();
    void SignOut();
    void OnChatClick();
    void SendCustomerSupportEmail();
    bool IsMusicEnabled() const { return musicVolume > MUTED_VOLUME; }
    bool IsSFXEnabled() const { return sfxVolume > MUTED_VOLUME; }

    float GetMusicVolume() const { return musicVolume; }
    float GetSFXVolume() const { return sfxVolume; }
    float GetAudioOffset() const { return audioOffset; }
    // "v{version}({build number})"; empty without the configuration asset.
    std::string VersionLine() const;
    std::string SupportMailAddress() const;
    // The volume as a whole percentage, halves to even, within 0..100.
    static int Percentage(float volume);
    // The offset as the field shows it: the nearest whole number, halves to even.
    static std::string OffsetText(float offset);

    void UpdateSignInButtons();
    void UpdateLanguageImage();

private:
    void UpdateMusicControls();
    void UpdateSFXControls();
    void UpdateOffsetControls();
    void UpdateVersionText();
    void UpdateCrossPromoButton();
    void WireControls();
    void AddCheatSignal(char symbol);

    float musicVolume = 0.75f;
    float sfxVolume = 1.0f;
    float audioOffset = 0;
    MorseCodeEntry cheat;
    std::string shownCheatWord;
    bool closing = false;
};
