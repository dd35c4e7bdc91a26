#pragma once
// Puts the engine's services around one world: the window and the GL renderer (or
// the null renderer headless), the audio device (the virtual one headless, advanced
// in step with the manual clock), the input system, and the HTTP client.
//
// Per frame: SDL events are pumped first (window events become application pause,
// focus and quit notifications; the rest go to the input system), then the world's
// frame runs; web requests and audio bookkeeping run in its asynchronous step.
//
// A windowed platform then holds the frame rate to Time::targetFrameRate() with a
// FramePacer (a no-op where vsync already paces at or below it). Headless runs step the
// manual clock and never sleep: tests and tools run faster than real time.
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

class AudioSystem;
class FramePacer;
class InputSystem;
class RenderSystem;
class Renderer;
class Window;

// The platforms the game's code tells apart (sign-in providers, store links, ...).
enum class DevicePlatform { Android, IPhone };

struct PlatformConfig {
    bool headless = false;
    bool hiddenWindow = false;
    int width = 540;
    int height = 960;
    std::string title = "drivegame";
    double headlessStep = 1.0 / 60.0;
    // Off: a window's frames follow one another as fast as they are drawn, with no vsync and
    // no pacing (measuring what a frame costs).
    bool frameCap = true;
    // A window whose frames run on the manual clock and the virtual audio device, as a
    // headless run's do: every run draws the same frames (pixel tests).
    bool manualTime = false;
};

class Platform {
public:
    explicit Platform(const PlatformConfig& config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform* Get() { return current_; }
    // The platform the game runs as: it behaves as its phone build does, so Android.
    static constexpr DevicePlatform RuntimePlatform() { return DevicePlatform::Android; }
    static constexpr bool IsAndroid() { return RuntimePlatform() == DevicePlatform::Android; }
    World& world() { return *world_; }
    bool headless() const { return config_.headless; }
    Window* window() { return window_.get(); }
    Renderer& renderer() { return *renderer_; }
    AudioSystem& audio() { return *audio_; }
    InputSystem& input() { return *input_; }
    ManualClock* manualClock() { return manualClock_; }
    // What holds the frame rate; null when frames are not paced (headless, no window).
    const FramePacer* framePacer() const { return pacer_.get(); }

    // Runs frames until quit or maxFrames (0: no limit).
    void Run(int64_t maxFrames = 0);
    // One frame, then (windowed) the sleep that keeps to the target frame rate.
    void Tick();

private:
    void PumpEvents();
    PlatformConfig config_;
    ManualClock* manualClock_ = nullptr;
    std::unique_ptr<World> world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderSystem> renderSystem_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<FramePacer> pacer_;
    bool paused_ = false;
    static inline Platform* current_ = nullptr;
};

}  // namespace engine
