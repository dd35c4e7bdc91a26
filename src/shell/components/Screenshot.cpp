/*
 * Names a capture after the local clock, makes its folder, renders a camera into a temporary
 * target and saves the pixels as PNG. TakeScreenshot supplies the path, the main camera and the
 * component's size; TakeTransparentScreenshot checks them, borrows the camera's settings for one
 * render and gives them back. Each returns false as soon as a step fails.
 */
#include "shell/components/Screenshot.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

DG_REGISTER_COMPONENT(Screenshot)

using engine::Numbers::FormatPadded;

std::string Screenshot::CapturePath(std::chrono::system_clock::time_point when) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&secs, &local);
    // The milliseconds within the second. Before the epoch the remainder is negative, so -250 is
    // written as 750 below.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    return std::string(FOLDER) + "/capture_" + FormatPadded(local.tm_year + 1900, 4) + "-" +
           FormatPadded(local.tm_mon + 1, 2) + "-" + FormatPadded(local.tm_mday, 2) + "_" +
           FormatPadded(local.tm_hour, 2) + "-" + FormatPadded(local.tm_min, 2) + "-" +
           FormatPadded(local.tm_sec, 2) + "-" + FormatPadded(ms < 0 ? ms + 1000 : ms, 3) + ".png";
}

bool Screenshot::TakeScreenshot() {
    const std::string path = CapturePath(std::chrono::system_clock::now());
    std::error_code ec;
    // A folder that already exists is no error, and failures arrive in ec instead of being thrown.
    std::filesystem::create_directories(FOLDER, ec);
    if (ec) {
        engine::Log::Error(std::string("[Screenshot] cannot make the folder ") + FOLDER + ": " +
                           ec.message());
        return false;
    }
    return TakeTransparentScreenshot(engine::Camera::main(), width, height, path);
}

bool Screenshot::TakeTransparentScreenshot(engine::Camera* cam, int width, int height,
                                           const std::string& savePath) {
    if (!cam) {
        engine::Log::Error("[Screenshot] no camera to capture");
        return false;
    }
    if (width <= 0 || height <= 0) {
        engine::Log::Error("[Screenshot] the capture size must be positive");
        return false;
    }
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    if (!rs || !rs->renderer().DrawsPixels()) {
        engine::Log::Error("[Screenshot] nothing draws pixels here");
        return false;
    }
    engine::Renderer& r = rs->renderer();

    // Taken before the first change, since the camera may be the one that draws the game.
    const auto savedTarget = cam->targetTexture;
    const auto savedClear = cam->clearFlags;
    const auto savedBackground = cam->backgroundColor;
    auto target = r.Temporaries().Get(width, height, true);
    cam->targetTexture = target;
    cam->clearFlags = engine::ClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::Clear();
    cam->Render();
    engine::Image image;
    const bool read = r.ReadPixels(target, image);
    // Restored and released before the read is checked, so a failed read also leaves the camera as
    // it was and gives the target back.
    cam->targetTexture = savedTarget;
    cam->clearFlags = savedClear;
    cam->backgroundColor = savedBackground;
    r.Temporaries().Release(target);

    if (!read) {
        engine::Log::Error("[Screenshot] cannot read the capture back");
        return false;
    }
    return image.SavePng(savePath);
}
