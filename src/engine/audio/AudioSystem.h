#pragma once
// The main-thread half of the sound engine: owns the output device and the mixer,
// hands out voices, keeps the mixer groups and their decibel parameters, and
// answers the audio clock. Everything here is called from the main thread only;
// the one crossing to the audio thread is the mixer's lock-free command ring.
//
// The audio clock (DspTime) is the seconds of frames handed to the device less
// what the device still holds of them (AudioDevice::LatencyFrames: a buffer for
// SDL, none for the virtual device), interpolated between buffers with the
// device's own time and capped at the end of the last buffer handed out, so it
// reads the frames being heard, never runs backwards and never runs ahead of
// what was mixed. A start scheduled at clock time t is mixed at output frame
// t x rate, which the device plays when the clock reads t. It keeps running while the game is paused or its
// time scale is 0. Scheduling a voice at a clock time starts it on exactly that output frame; a time already
// past starts it with the next buffer.
//
// Clips are held by shared_ptr. A clip a voice lets go of (a new clip, a released
// voice) is kept until the mixer has applied that change, then freed here, so the
// audio thread never frees memory and never reads freed samples. A voice given a
// streamed clip opens its own reader of it here, which goes the same way.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;
class ClipStream;
class VirtualAudioDevice;

class AudioSystem {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 1024;

    // The game's audio. Headless: a manual virtual device the main loop advances.
    // Otherwise the SDL device, or, when none opens (no sound card), a real-time
    // virtual device so the game still runs and keeps its audio clock.
    static std::unique_ptr<AudioSystem> Create(bool headless);

    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system the scene components use. The program sets it once it has made
    // one; a system clears it when it goes.
    static AudioSystem* Instance();
    static void SetInstance(AudioSystem* system);

    AudioDevice& Device() { return *device_; }
    // The last buffer the device was handed (for measurements); false before the first.
    bool ReadOutputClock(AudioMixer::ClockSample& out) const { return mixer_.ReadClock(out); }
    // The device when it is a manual virtual one (headless runs, tests), else null.
    VirtualAudioDevice* ManualDevice();

    // Audio clock in seconds.
    double DspTime() const;
    int OutputSampleRate() const { return mixer_.SampleRate(); }
    // Frames in one output buffer.
    int OutputBufferLength() const { return device_->BufferFrames(); }

    // Once a frame: passes on commands that did not fit the ring and frees clips
    // the mixer has finished with.
    void Update();

    // Mixer groups. From the start: "Master" (the root) with children "Music" and
    // "SFX", and the parameters "MasterVolume", "MusicVolume" and "SFXVolume" on
    // their volumes. A source's gain is multiplied by its group's and every
    // ancestor's.
    static constexpr int kMasterGroup = 0;
    // The new group's index; -1 when the name is taken, the parent unknown or the
    // tree full.
    int AddGroup(std::string name, std::string_view parent);
    int FindGroup(std::string_view name) const;  // -1 when unknown
    // Exposes a group's volume as a named parameter.
    bool ExposeVolume(std::string parameter, std::string_view group);
    // Decibels, clamped to [-80, 20]; -80 is silence. False for an unknown parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    static float DecibelsToGain(float decibels);

    // A voice of its own for a source; an empty (invalid) voice when all
    // AudioMixer::kMaxVoices are taken.
    AudioVoice CreateVoice();
    int FreeVoiceCount() const { return static_cast<int>(freeVoices_.size()); }

private:
    friend class AudioVoice;
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        bool inUse = false;
        uint32_t generation = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<ClipStream> stream;  // its own reader of a streamed clip
        State state = State::Stopped;
        uint64_t playSerial = 0;
        uint64_t positionSerial = 0;  // the last command that set the position
        double position = 0;          // clip frames: the truth while stopped, a forecast until applied
        float volume = 1, pan = 0, pitch = 1;
        bool loop = false, mute = false;
        int group = kMasterGroup;
    };
    struct Group {
        std::string name;
        int parent;
    };
    struct Parameter {
        std::string name;
        int group;
        float decibels;
    };

    uint64_t Send(AudioMixer::Command c);
    void Flush();
    void RetireClips();
    // Voices are mutable: reading a voice's state folds in what the mixer reported.
    Voice* Find(int index, uint32_t generation) const;
    void Refresh(int index, Voice& v) const;
    void SendVolume(int index, const Voice& v);

    // Voice operations, reached through AudioVoice.
    void ReleaseVoice(int index, uint32_t generation);
    void VoiceSetClip(int index, uint32_t generation, std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>* VoiceClip(int index, uint32_t generation) const;
    void VoicePlay(int index, uint32_t generation, int64_t startFrame);
    void VoiceSetStart(int index, uint32_t generation, int64_t startFrame);
    void VoiceStop(int index, uint32_t generation);
    void VoicePause(int index, uint32_t generation, bool pause);
    State VoiceState(int index, uint32_t generation) const;
    double VoicePosition(int index, uint32_t generation) const;
    void VoiceSetPosition(int index, uint32_t generation, double frames);
    enum class Setting { Volume, Pan, Pitch, Loop, Mute };
    void VoiceSet(int index, uint32_t generation, Setting setting, float value);
    bool VoiceSetGroup(int index, uint32_t generation, int group);
    int64_t ToFrame(double dspTime) const;

    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::shared_ptr<int> life_;
    mutable std::vector<Voice> voices_;
    std::vector<int> freeVoices_;
    uint64_t nextSerial_ = 1;
    std::deque<AudioMixer::Command> overflow_;
    // Clips and streams let go of, each kept until the mixer has applied that serial.
    std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> retired_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    mutable std::atomic<double> lastDspTime_{0};
};

}  // namespace engine
