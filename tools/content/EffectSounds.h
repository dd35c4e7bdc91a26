#pragma once
// The game's short sounds, made by the song synthesiser's voices: the driving level's
// effects, played by name with a random variant ("hit" when a target is hit,
// "explosion" when the car blows up), and the interface sounds of the sound system's
// clip table, one per sound id. make-sounds writes them as mono Ogg files under
// assets/Resources/Sounds:
//
//   Level/hit_1 .. hit_4, Level/explosion_1 .. explosion_3
//   UI/sfx_vidor_brand, UI/sfx_select, UI/win, UI/lose, UI/sfx_back, UI/sfx_retry,
//   UI/sfx_song_start, UI/sfx_unlock            (the clip table's order)
//
// Every sound is made from fixed seeds, so it renders to the same samples each time.
#include <string>
#include <vector>

#include "content/AudioBus.h"

namespace Content {

class EffectSounds {
public:
    static constexpr int SAMPLE_RATE = 48000;

    struct Sound {
        std::string path;  // under Sounds/, without the extension ("Level/hit_1")
        AudioBus bus;
    };

    // Paths of the level's variants of an effect name ("hit" -> Level/hit_1, ...).
    static std::vector<std::string> LevelVariants(const std::string& effect);
    // The interface sounds in the clip table's order (SoundIDs 0 .. 7).
    static const std::vector<std::string>& InterfaceSounds();

    static std::vector<Sound> All();
};

}  // namespace Content
