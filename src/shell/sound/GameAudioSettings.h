#pragma once
// The player's audio settings, stored as JSON under "AUDIO_SETTINGS".
#include <optional>
#include <string>
#include <string_view>

struct GameAudioSettings {
    float sfxVolume = 1.0f;     // linear 0..1
    float musicVolume = 0.75f;  // linear 0..1
    float audioOffset = 0.0f;   // ms, added by the music level to the configuration's offset

    std::string ToJson() const;
    // Keys that are missing or not numbers keep their defaults, volumes are held to 0..1;
    // nothing when the text is not a JSON object.
    static std::optional<GameAudioSettings> FromJson(std::string_view text);
};
