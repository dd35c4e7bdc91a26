/*
 * Holds one song as background music and swaps it by name. The overload without a clip starts a
 * routine that reads the clip from the song's bundle and passes it to the other overload, which
 * releases the old clip and gives the new one to the audio source. Both turn requests away while
 * isLoadingMusic is set. isPlayingBackgroundMusicClip records the wish to play, even without a
 * source, and carries it over a swap.
 */
#include "flow/Game.h"

#include <cctype>
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/base/Level.h"
#include "gameplay/music/Level.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "flow/GameApplication.h"
#include "engine/bundle/SongBundle.h"
#include "shell/binding/Context.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"
#include "flow/GameShared.h"

using namespace gameflow;

// ---------------------------------------------------------------- menu music

void Game::SetBackgroundMusicClip(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                                  bool autoPlay) {
    if (isLoadingMusic || name == backgroundMusicName) return;
    if (backgroundMusicClip) {
        // Release the old song from memory: nothing but this flow controller holds it.
        if (!backgroundMusicClip->resourcePath.empty())
            engine::Resources::Unload(backgroundMusicClip->resourcePath);
        backgroundMusicClip.reset();
        backgroundMusicName.clear();
    }
    backgroundMusicClip = std::move(clip);
    backgroundMusicName = name;
    engine::AudioSource* source = backgroundMusicSource.Get();
    if (source) source->clip = backgroundMusicClip;
    // False does not stop music that is already on: the new clip then plays from its beginning.
    if (autoPlay) isPlayingBackgroundMusicClip = true;
    if (!source) return;
    if (isPlayingBackgroundMusicClip) {
        source->SetTime(0);
        source->Play();
    } else {
        source->Stop();
    }
}

void Game::SetBackgroundMusicClip(const std::string& name, bool autoPlay) {
    if (isLoadingMusic || name == backgroundMusicName) return;
    // Raised before the routine starts, so a second request cannot slip in beside it.
    isLoadingMusic = true;
    musicLoad = StartRoutine(LoadBackgroundMusic(name, autoPlay));
}

engine::Routine Game::LoadBackgroundMusic(std::string name, bool autoPlay) {
    GameApplication* app = GameApplication::Instance();
    const SongData* song = app ? app->GetSongData(name) : nullptr;
    std::string path = song ? GetSongBundlePath(*song) : "";
    if (path.empty()) {
        // Every early exit has to lower the flag, or all later song changes would be refused.
        isLoadingMusic = false;
        co_return;
    }
    auto open = SongBundle::OpenAsync(path);
    co_await open;
    std::shared_ptr<SongBundle> bundle = open->result;
    if (!bundle) {
        isLoadingMusic = false;
        co_return;
    }
    auto load = bundle->LoadAudioClipAsync("music");
    co_await load;
    // Lowered before the call below, which would otherwise return at once and drop the loaded
    // clip.
    isLoadingMusic = false;
    SetBackgroundMusicClip(name, load->result, autoPlay);
    bundle.reset();  // closes the bundle; the clip is kept
}

// Music already marked as playing is left alone and not moved to the given time.
void Game::PlayBackgroundMusicClip(float time) {
    if (isPlayingBackgroundMusicClip) return;
    isPlayingBackgroundMusicClip = true;
    if (engine::AudioSource* source = backgroundMusicSource.Get()) {
        source->SetTime(time);
        source->Play();
    }
}

void Game::StopBackgroundMusicClip() {
    if (!isPlayingBackgroundMusicClip) return;
    isPlayingBackgroundMusicClip = false;
    if (engine::AudioSource* source = backgroundMusicSource.Get()) source->Stop();
}
