#pragma once
// Dear ImGui over the engine's window, for the programs that want an immediate-mode
// interface (the level editor, developer inspectors) rather than the game's canvas.
//
// One layer a program. It joins the window's raw-event chain above the game's input, so
// the interface sees every event first and keeps the mouse or the keyboard while it wants
// them. Each frame, on the world's render step after the scene has been drawn, it starts an
// interface frame, calls draw(), and draws the result over the frame before it is presented
// (so a screenshot read after it holds the interface).
//
// Without a window (headless) the frames still run, at the given size, with the font atlas
// built in memory and nothing drawn: the drawing code is exercised, the pixels are not.
// The layout file ImGui would write beside the program is switched off.
#include <functional>

namespace engine {

class Window;
class World;

class ImGuiLayer {
public:
    ImGuiLayer(World& world, Window* window, int headlessWidth = 1280, int headlessHeight = 800);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // The program's interface, called once a frame between the frame's start and its end.
    std::function<void()> draw;

    // False headless, and when the GL backend could not start.
    bool drawsPixels() const { return drawing_; }

private:
    void Frame();

    World& world_;
    Window* window_;
    int width_, height_;
    int renderToken_ = 0;
    int eventToken_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
