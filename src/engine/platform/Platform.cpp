/*
 * Builds a window, renderer, audio and input around one World, hooks them into its frame, and
 * takes them apart again. The constructor registers callbacks on the world: PumpEvents for input
 * polling, and web requests and audio for the asynchronous step, so Tick only runs the world's
 * frame and lets the pacer finish it. Run repeats Tick until a quit is requested, which closing
 * the window does through PumpEvents. Later services are built from references to earlier ones, so
 * the order of construction matters and the destructor spells out its own.
 */
#include "engine/platform/Platform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The interface system of the running platform; it draws the canvases after the 3D cameras.
std::unique_ptr<UISystem> interfaceSystem;
}  // namespace

Platform::Platform(const PlatformConfig& config) : config_(config) {
    current_ = this;
    std::unique_ptr<Clock> clock;
    if (config.headless || config.manualTime) {
        auto mc = std::make_unique<ManualClock>(config.headlessStep);
        // The world takes ownership of the clock below; manualClock_ only borrows it and is valid
        // no longer than world_.
        manualClock_ = mc.get();
        clock = std::move(mc);
    } else {
        clock = std::make_unique<RealClock>();
    }
    world_ = std::make_unique<World>(std::move(clock));

    if (!config.headless) {
        WindowConfig wc;
        wc.title = config.title;
        wc.width = config.width;
        wc.height = config.height;
        wc.hidden = config.hiddenWindow;
        wc.vsync = config.frameCap;
        std::string err;
        window_ = Window::Create(wc, &err);
        if (!window_) Log::Error("[Platform] no window (" + err + "); running without one");
    }
    // Tests the window, not config.headless, so a failed Window::Create also ends up with the null
    // renderer.
    if (window_)
        renderer_ = std::make_unique<GLRenderer>(*window_);
    else
        renderer_ = std::make_unique<NullRenderer>(NullRenderer::Books::None);  // headless: no drawing work
    renderSystem_ = std::make_unique<RenderSystem>(*world_, *renderer_, window_.get());
    interfaceSystem = std::make_unique<UISystem>(*world_, *renderSystem_);

    // The same condition that picked the manual clock, so simulated time always comes with
    // simulated sound.
    audio_ = AudioSystem::Create(config.headless || config.manualTime);
    AudioSystem::SetInstance(audio_.get());

    input_ = std::make_unique<InputSystem>();
    if (window_) {
        input_->SetScreenSize(window_->Width(), window_->Height(), config.width, config.height);
        window_->AddRawEventHandler([this](const SDL_Event& e) {
            input_->ProcessEvent(e);
            return false;
        });
    } else {
        input_->SetScreenSize(config.width, config.height);
    }
    // The SDL pump runs before the input system applies its queue.
    world_->onPollInput.Add([this] { PumpEvents(); });
    input_->Attach(*world_);
    world_->onAsyncStep.Add([this] {
        HttpClient::Shared().Poll();
        // Null unless the device is a manual one, which a frame of 1/60 s moves on by 1/60 s
        // before Update runs.
        if (auto* dev = audio_->ManualDevice()) dev->AdvanceSeconds(Time::unscaledDeltaTime());
        audio_->Update();
    });
    // Only frames someone watches on the real clock are paced; the first frame's slot starts now.
    if (window_ && !manualClock_ && config.frameCap) pacer_ = std::make_unique<FramePacer>();
}

Platform::~Platform() {
    // Sent first, while the services that quit handlers may use still exist.
    world_->SendApplicationQuit();
    input_->Detach();
    // Users go before what they were built on: interface, render system, then world, and further
    // down the renderer before its window.
    interfaceSystem.reset();
    renderSystem_.reset();
    world_.reset();
    AudioSystem::SetInstance(nullptr);
    audio_.reset();
    input_.reset();
    renderer_.reset();
    window_.reset();
    // A Platform made later may have replaced this one as current; its pointer must stay.
    if (current_ == this) current_ = nullptr;
}

void Platform::PumpEvents() {
    if (!window_) return;
    for (const WindowEvent& e : window_->PollEvents()) {
        switch (e.type) {
            case WindowEvent::Type::Resized:
                input_->SetScreenSize(e.width, e.height);
                break;
            case WindowEvent::Type::FocusLost:
                world_->SendApplicationFocus(false);
                break;
            case WindowEvent::Type::FocusGained:
                world_->SendApplicationFocus(true);
                break;
            case WindowEvent::Type::Minimized:
                // paused_ lets through only changes: a second Minimized in a row, or a Restored
                // with no Minimized before it, sends nothing.
                if (!paused_) {
                    paused_ = true;
                    world_->SendApplicationPause(true);
                }
                break;
            case WindowEvent::Type::Restored:
                if (paused_) {
                    paused_ = false;
                    world_->SendApplicationPause(false);
                }
                break;
            case WindowEvent::Type::CloseRequested:
                world_->Quit();
                break;
        }
    }
}

void Platform::Tick() {
    world_->Tick();
    if (pacer_) pacer_->EndFrame(Time::targetFrameRate());
}

void Platform::Run(int64_t maxFrames) {
    // Quit is checked before each frame, so a request made during one lets it finish. Run(3) ticks
    // for i = 0, 1, 2.
    for (int64_t i = 0; (maxFrames <= 0 || i < maxFrames) && !world_->quitRequested(); i++) Tick();
}

}  // namespace engine
