#pragma once
// The low-latency effects player a level plays its hit sounds on: a fixed number
// of voices (3 for a level) and clips loaded into it once, so a hit costs no
// loading. A play takes a free voice; when every voice is busy it takes the one
// whose sound started longest ago. Plays start with the next output buffer.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;
class AudioSystem;

class EffectsPlayer {
public:
    struct PlayOptions {
        float volume = 1.0f;
        float pan = 0.0f;          // -1 left .. 1 right
        double startOffset = 0.0;  // seconds into the sound
    };

    EffectsPlayer() = default;
    ~EffectsPlayer();
    EffectsPlayer(const EffectsPlayer&) = delete;
    EffectsPlayer& operator=(const EffectsPlayer&) = delete;

    // Takes voiceCount voices of the system, routed to the named mixer group.
    // False (and nothing taken) when the count is not positive or the voices are
    // not there. Starting again shuts the last start down first.
    bool Initialize(AudioSystem& system, int voiceCount, std::string_view group = "Master");
    // Stops every voice, gives them back and unloads every sound.
    void Shutdown();
    bool IsInitialized() const { return !voices_.empty(); }
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    // A sound id (never reused), or -1 for no clip.
    int Load(std::shared_ptr<const AudioClip> clip);
    // Stops the voices playing it and forgets it.
    void Unload(int sound);
    bool IsLoaded(int sound) const;

    // The voice it plays on; -1 for an unknown sound, a player not started or an
    // offset at or past the sound's end.
    int Play(int sound, const PlayOptions& options);
    int Play(int sound) { return Play(sound, PlayOptions()); }
    void Stop(int voice);
    void StopAll();
    bool IsVoicePlaying(int voice) const;
    // The sound a voice last played, -1 for none.
    int VoiceSound(int voice) const;

private:
    struct Slot {
        AudioVoice voice;
        int sound = -1;
        uint64_t startedAt = 0;  // play counter when its sound started
    };
    std::vector<Slot> voices_;
    std::vector<std::shared_ptr<const AudioClip>> sounds_;
    uint64_t plays_ = 0;
};

}  // namespace engine
