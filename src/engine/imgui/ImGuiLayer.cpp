/*
 * Connects Dear ImGui to two hooks set up in the constructor: a raw-event handler on the window,
 * which feeds input in, and a render callback on the world, which runs Frame. The destructor
 * undoes both before tearing ImGui down. All of it works on ImGui's single current context, so the
 * context must exist before either hook fires.
 */
#include "engine/imgui/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Whether the interface keeps this event from the game's input below it.
bool Wanted(const SDL_Event& e) {
    // ImGui settles these flags in NewFrame, so an event is judged by the interface as it stood in
    // the latest frame.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

}  // namespace

ImGuiLayer::ImGuiLayer(World& world, Window* window, int headlessWidth, int headlessHeight)
    : world_(world), window_(window), width_(headlessWidth), height_(headlessHeight) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (window_) {
        ImGui_ImplSDL2_InitForOpenGL(window_->Native(), window_->GLContext());
        drawing_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!drawing_) Log::Error("[ImGui] the OpenGL 3 backend did not start; the interface runs undrawn");
        eventToken_ = window_->AddRawEventHandler([](const SDL_Event& e) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            return Wanted(e);
        });
    }
    // Covers both the headless case and a window whose GL backend failed, since otherwise that
    // backend would build the atlas.
    if (!drawing_) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas NewFrame needs
    }
    renderToken_ = world_.onRender.Add([this] { Frame(); });
}

// The hooks go first, so that no frame or event reaches a backend already shut down; the context
// goes last because the backends' shutdown still uses it. The SDL backend is shut down even if the
// GL one never started.
ImGuiLayer::~ImGuiLayer() {
    world_.onRender.Remove(renderToken_);
    if (window_) {
        window_->RemoveRawEventHandler(eventToken_);
        if (drawing_) ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

void ImGuiLayer::Frame() {
    ImGuiIO& io = ImGui::GetIO();
    if (window_) {
        // Backends go before ImGui::NewFrame, which reads the display size and input they set.
        if (drawing_) ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    }
    // The first frame, and a manual clock standing still, would give ImGui a zero step.
    io.DeltaTime = std::max(static_cast<float>(Time::unscaledDeltaTime()), 1.0f / 1000.0f);
    ImGui::NewFrame();
    if (draw) draw();
    ImGui::Render();
    if (drawing_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
