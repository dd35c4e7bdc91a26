#pragma once
// The hidden window a pixel test draws in: without vsync, so a frame never waits for a display
// that nobody looks at.
#include <memory>

#include "engine/render/Window.h"

namespace testsupport {

inline constexpr const char* kNoDisplay = "no display: pixel tests need X (run under xvfb-run)";
inline constexpr const char* kNoGLContext = "a display but no OpenGL 3.3 context";

inline std::unique_ptr<engine::Window> OpenHiddenWindow(int width, int height) {
    engine::WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.vsync = false;
    cfg.hidden = true;
    return engine::Window::Create(cfg);
}

}  // namespace testsupport
