/*
 * Writes the audio settings as a JSON object and reads them back. Reading starts from a default
 * object and overwrites the fields it finds usable, so a partial record still loads. Text that is
 * not a JSON object gives nothing.
 */
#include "shell/sound/GameAudioSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

std::string GameAudioSettings::ToJson() const {
    nlohmann::json j;
    j["sfxVolume"] = sfxVolume;
    j["musicVolume"] = musicVolume;
    j["audioOffset"] = audioOffset;
    return j.dump();
}

std::optional<GameAudioSettings> GameAudioSettings::FromJson(std::string_view text) {
    // The false turns parse exceptions off; bad text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    GameAudioSettings s;
    auto take = [&](const char* key, float& field) {
        auto it = j.find(key);
        // A missing or non-numeric entry leaves the default in place.
        if (it == j.end() || !it->is_number()) return;
        double v = it->get<double>();
        if (std::isfinite(v)) field = static_cast<float>(v);
    };
    take("sfxVolume", s.sfxVolume);
    take("musicVolume", s.musicVolume);
    take("audioOffset", s.audioOffset);
    // A hand-edited or damaged record must not drive the mixer past full gain.
    s.sfxVolume = std::clamp(s.sfxVolume, 0.0f, 1.0f);
    s.musicVolume = std::clamp(s.musicVolume, 0.0f, 1.0f);
    return s;
}
